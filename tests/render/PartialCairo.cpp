// SPDX-License-Identifier: MIT
// A stand-in renderer library with one of cairo's functions and none of the
// others the renderer needs, so loading it must not bind.
extern "C" __attribute__((visibility("default"))) void* cairo_create(void*) {
    return nullptr;
}
