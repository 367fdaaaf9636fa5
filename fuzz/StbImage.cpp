// The image library's code, compiled here rather than linked, so that the
// fuzzer's instrumentation sees the decoder's branches as well as ours.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
