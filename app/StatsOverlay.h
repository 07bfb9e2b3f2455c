// The frame-time overlay of the window build (F3): frame, simulation and draw
// times, draw calls and heap allocations, as medians of the last frames,
// drawn over the game's own interface in the top-left corner.
//
// Created by the window loop; it wraps the overlay builder the interface
// registered and puts it back when destroyed.
#pragma once

#include "app/FrameStats.h"
#include "platform/render/DrawList2D.h"

namespace sl::app {

class StatsOverlay {
public:
    // Its own drawing is left out of the frame's allocation count.
    explicit StatsOverlay(FrameStats& stats);
    ~StatsOverlay();
    StatsOverlay(const StatsOverlay&) = delete;
    StatsOverlay& operator=(const StatsOverlay&) = delete;

    void toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    // The 3D view's render scale the overlay shows (1: full resolution).
    void setRenderScale(float scale) { renderScale_ = scale; }
    // The overlay's lines for the current figures.
    void format(char* out, size_t size) const;

private:
    void draw(DrawList2D& list) const;

    FrameStats& stats_;
    OverlayBuilder game_;
    bool shown_ = false;
    float renderScale_ = 1.0f;
};

}  // namespace sl::app
