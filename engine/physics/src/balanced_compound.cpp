#include "balanced_compound.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine {

namespace {

std::uint32_t Reversed(std::uint32_t v, int bits) {
  std::uint32_t r = 0;
  for (int b = 0; b < bits; ++b, v >>= 1) r = (r << 1) | (v & 1u);
  return r;
}

}  // namespace

void BalancedCompound::BuildTree() {
  if (m_dynamicAabbTree) return;
  // Freed by btCompoundShape's destructor, which allocated it the same way.
  m_dynamicAabbTree = new (btAlignedAlloc(sizeof(btDbvt), 16)) btDbvt();
  const int n = m_children.size();
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  // In bit-reversed order of their indices the children come far apart first, and each later
  // one lands between two already in: each insertion walks a tree of about log2(n) levels.
  for (std::uint32_t k = 0; k < (1u << bits); ++k) {
    const std::uint32_t i = Reversed(k, bits);
    if (i >= static_cast<std::uint32_t>(n)) continue;
    btCompoundShapeChild& child = m_children[static_cast<int>(i)];
    btVector3 lo, hi;
    child.m_childShape->getAabb(child.m_transform, lo, hi);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    // The leaf's data is the child's index, as btCompoundShape::addChildShape sets it.
    child.m_node = m_dynamicAabbTree->insert(bounds, reinterpret_cast<void*>(static_cast<std::size_t>(i)));
  }
  // Groups of up to 8 are merged bottom-up (that pass is cubic in the group's size); above, the
  // tree is split top-down along its longest axis.
  m_dynamicAabbTree->optimizeTopDown(8);
}

}  // namespace engine
