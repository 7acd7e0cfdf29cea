#pragma once

// What a call's threads allocate and free (decoded pictures of several MiB)
// goes back to the system once the call is over. With the GNU C library's
// defaults it does not: the first large block freed raises the allocator's
// thresholds to its size, so that the next ones come from the per-thread
// arenas, whose unused top stays mapped (a trim returns only the main arena's).
// Elsewhere both are no-ops: the other allocators are left as they are.
namespace FreedMemory {

// Blocks of this size and more are mapped each on their own, and unmapped when freed.
constexpr int SeparateBlockBytes = 1024 * 1024;
// A heap's unused top beyond this goes back at once (the library's default).
constexpr int KeptTopBytes = 128 * 1024;

// Fixes both thresholds. Called first in main, before any thread starts.
void keepThresholdsFixed();

// Gives the free pages inside every arena back (after a call has ended).
void giveBack();

} // namespace FreedMemory
