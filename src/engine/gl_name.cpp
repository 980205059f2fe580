// GL names tied to the context that made them.
#include "engine/gl_name.h"

unsigned GLContextGeneration = 0;

GLName genTextureName() {
    GLuint name = NoGLName;
    glGenTextures(1, &name);
    return name;
}

GLName genListName() {
    // glGenLists returns 0 when it gives no list, while every reader here treats NoGLName as "no
    // name", so a 0 is mapped to NoGLName.
    GLuint name = glGenLists(1);
    return name == 0 ? NoGLName : name;
}

void deleteTextureName(GLName& name) {
    // Reading the GLName gives NoGLName once its generation is stale, so a name from a closed
    // context is only forgotten, never deleted.
    GLuint live = name;
    if (live != NoGLName) glDeleteTextures(1, &live);
    name = NoGLName;
}

void deleteListName(GLName& name) {
    GLuint live = name;
    if (live != NoGLName) glDeleteLists(live, 1);
    name = NoGLName;
}
