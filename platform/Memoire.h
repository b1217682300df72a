#pragma once
// How the programs keep the memory they free.

namespace vantrel {

// Memory a computation frees stays with the process for the next one, up to 128 MB at the top
// of the heap: the statistics are computed again at each click of the window, and pages given
// back to the system then touched again cost more than the computation (about 20 us a page on
// the build machine: 10 ms grew to 79 ms for three years of a 607k-row history).
void Garde_Memoire_Liberee();

} // namespace vantrel
