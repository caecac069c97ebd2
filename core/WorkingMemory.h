#pragma once

// Takes the memory the data views fill at once (hundreds of thousands of small texts) from the system
// ahead of them and keeps it, so that a first "View Data" in a fresh process does not wait for it
// page by page, and keeps buffers of stored texts of megabytes for the next read. Meant for idle
// time after the start.
void ReserveWorkingMemory();
