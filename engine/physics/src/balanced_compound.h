// BalancedCompound: a compound shape of many children (a tall heel stack on one body) whose AABB
// tree is built shallow. Bullet builds a compound's tree by inserting each child next to the
// nearest one, so a column of stacked pieces becomes a chain as deep as the column, walked from the
// top by every insertion and every moved child; here the children go into the tree in an order
// that spreads them over the column, and the tree is then rebuilt top-down, so that it is about
// log2(n) deep. Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace engine {

class BalancedCompound : public btCompoundShape {
 public:
  explicit BalancedCompound(int capacity) : btCompoundShape(false, capacity) {}
  // Once every child is added: makes the tree over them (a compound without one tests every
  // child's box in each pair and makes each child's contact algorithm up front).
  void BuildTree();
};

}  // namespace engine
