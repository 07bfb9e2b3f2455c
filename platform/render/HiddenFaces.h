// The part of a merged mesh anybody can see: without the triangles that lie
// inside one of the solid boxes it was merged from.
//
// A level's wall is a row of cells, each a stack of boxes (plinth, face, cap)
// a little wider than the cell, so every cell's sides lie inside its
// neighbours. Merged as they are, those inner faces are half of the wall's
// triangles, and a software rasteriser sets up and often shades them before
// the outer faces hide them. Only what is drawn changes: colliders and the
// navigation keep the whole merged mesh.
//
// A triangle is left out when all its corners lie in a solid box of another
// part (the unit cube under that part's matrix, within a small tolerance).
// One lying in a face of that box is left out only when it faces into it:
// two coincident outer faces both stay, so no hole opens where they meet.
// Triangles inside the union of several boxes but in none alone stay.
// Called once when a level starts; linear in the triangles for boxes of
// about a cell's size.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace sl {

// `merged` is Mesh::combine(parts). `solid[i]` is true when part i is the
// shared box, closed and opaque; such parts hide what lies inside them.
// Missing entries count as false. Gives `merged` itself when nothing is
// hidden, else a new mesh holding only the vertices its triangles use.
std::shared_ptr<Mesh> withoutHiddenFaces(const std::shared_ptr<Mesh>& merged, const std::vector<Mesh::Part>& parts,
                                         const std::vector<bool>& solid);

}  // namespace sl
