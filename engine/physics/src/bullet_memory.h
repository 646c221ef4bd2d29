// Bullet's memory: its small blocks (broadphase proxies and tree nodes, the arrays of compound
// pairs) are recycled instead of going back to the C allocator, so that a body leaving and
// rejoining its world (a kinematic switch) or a pair of compounds meeting allocates nothing once
// the same sizes have been seen. Larger blocks go straight to malloc. Installed while the program
// starts, before any Bullet object exists; sanitizer builds keep Bullet on malloc, so that their
// checks see every block.
#pragma once

namespace engine {

// True when the recycling allocator is Bullet's (false in sanitizer builds).
bool BulletMemoryRecycled();

}  // namespace engine
