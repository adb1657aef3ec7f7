#pragma once
// Handing memory the allocator keeps free back to the system.

namespace gp {

// Pages of freed heap memory go back to the system (where the C library can do so), so
// that letting go of large buffers lowers the resident size and not only the heap's use.
void ReturnFreeMemory();

}  // namespace gp
