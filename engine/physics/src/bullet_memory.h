// Bullet's memory: its blocks of up to 2 KB (broadphase proxies and tree nodes, the arrays and
// node stacks of compound pairs) are recycled instead of going back to the C allocator, so that a
// body leaving and rejoining its world (a kinematic switch) or a compound meeting something
// allocates nothing once the same sizes have been seen. Larger blocks go straight to malloc.
// Installed while the program starts, before any Bullet object exists; sanitizer builds keep
// Bullet on malloc, so that their checks see every block.
#pragma once

namespace engine {

// True when the recycling allocator is Bullet's (false in sanitizer builds).
bool BulletMemoryRecycled();
// Makes a stock of every recycled size, once a process (about 150 KB): the first physics world
// calls it, so that the first meeting of two compounds in play finds its arrays' blocks.
void PrepareBulletMemory();

}  // namespace engine
