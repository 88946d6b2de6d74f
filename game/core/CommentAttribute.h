#pragma once
// A note for the level editor on a scene-settable field. Field visitors take it as an optional
// third argument:
//   template <class V> void Fields(V& v) {
//       v("milkTime", milkTime, CommentAttribute{"seconds from the start of eating to the milk"});
//   }
// It has no effect while the game runs: the scene and config loaders ignore it, tools that
// describe fields (an editor, a state dump) may show it.
#include <string>

struct CommentAttribute {
    std::string comment;  // empty when none was given
};
