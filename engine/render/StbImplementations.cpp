// The one place stb_image and stb_image_write are compiled (stb_truetype lives in engine/ui).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
