// The compiled parts of the stb libraries the game uses. The desktop links Debian's libstb; the
// browser build has no such library, so it compiles them here from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <stb/stb_vorbis.h>
