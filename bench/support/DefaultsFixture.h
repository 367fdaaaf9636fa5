#pragma once

// The app's standard user defaults as a benchmark needs them: `keys` unrelated
// keys, then `switchKey` stored as asked (-1 absent, 0 off, 1 on), written to
// disk, in a data root of the benchmark's own that is removed at exit. Made
// again only when asked for something else, so threads of one benchmark share it.
void prepareDefaults(int keys, const char* switchKey, int switchState);
