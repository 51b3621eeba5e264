#pragma once

namespace platform {
struct GraphicsPlane {};
} // namespace platform
