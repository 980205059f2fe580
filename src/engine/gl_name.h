// GL names tied to the context that made them: a video mode change ends the context, and a
// name kept from it must never be bound, called, written into or deleted in the next one.
#pragma once
#include <GL/gl.h>

// A GL name that holds nothing (textures and display lists alike).
const GLuint NoGLName = 0xFFFFFFFF;

// The generation of the current GL context: raised whenever a video mode opens or closes, so
// that no name made before a mode change matches afterwards.
extern unsigned GLContextGeneration;

// One texture or display-list name with the context generation it was made in. Read as a
// GLuint it is the name while that context lives and NoGLName once it is gone, so every
// reader treats a stale name as none; storing a name records the current generation.
class GLName {
public:
    GLName() = default;
    GLName(GLuint name) : name_(name), generation_(GLContextGeneration) {}
    operator GLuint() const { return generation_ == GLContextGeneration ? name_ : NoGLName; }

private:
    GLuint name_ = NoGLName;
    unsigned generation_ = 0;
};

// A fresh texture name / display list of the current context; NoGLName when the GL gives none.
GLName genTextureName();
GLName genListName();
// Deletes the texture / display list when it belongs to the current context (a stale name
// went with its context); the name holds nothing afterwards.
void deleteTextureName(GLName& name);
void deleteListName(GLName& name);
