#pragma once

namespace nimro10 {
struct MapDrawing {
    void GamenCls() {}
};
} // namespace nimro10
