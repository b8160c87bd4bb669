// In the browser the context is always WebGL 2 (OpenGL ES 3.0) and its functions are linked
// directly, so libepoxy's loader is not needed: its GL header becomes the GLES3 one, and the
// two queries the renderer asks answer for ES 3.0. Web build only.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
