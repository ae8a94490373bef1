/*
 * Decides whether a built frame reaches the screen and when the next one is due. ShownPicture
 * flattens the draw data into bytes and compares them with those of the last frame it was given;
 * FrameSchedule turns a frame's requests into show or discard, plus a delay.
 */
#include "gui/frame_pacing.h"

namespace zel::gui {

bool message_asks_for_frame(unsigned message) { return message != kWmNull && message != kWmSysTimer; }

namespace {

template <class T>
void append(std::vector<unsigned char>& out, const T& value) {
  // Copies raw bytes, so T must have no padding, or equal values could compare as different.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <class T>
void append_all(std::vector<unsigned char>& out, const ImVector<T>& values) {
  // The count goes first, so that elements cannot move unnoticed from one array into the next.
  append(out, values.Size);
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.Data);
  out.insert(out.end(), bytes, bytes + sizeof(T) * static_cast<std::size_t>(values.Size));
}

}  // namespace

bool ShownPicture::needs_drawing(const ImDrawData& frame) {
  next_.clear();
  append(next_, frame.DisplayPos);
  append(next_, frame.DisplaySize);
  append(next_, frame.FramebufferScale);
  append(next_, frame.CmdListsCount);
  for (int i = 0; i < frame.CmdListsCount; ++i) {
    const ImDrawList& list = *frame.CmdLists[i];
    append_all(next_, list.VtxBuffer);
    append_all(next_, list.IdxBuffer);
    append(next_, list.CmdBuffer.Size);
    // Field by field: the struct has padding, whose bytes mean nothing.
    for (const ImDrawCmd& command : list.CmdBuffer) {
      append(next_, command.ClipRect);
      append(next_, command.TextureId);
      append(next_, command.VtxOffset);
      append(next_, command.IdxOffset);
      append(next_, command.ElemCount);
      append(next_, command.UserCallback);
      append(next_, command.UserCallbackData);
    }
  }
  const bool same = known_ && next_ == shown_;
  // Swapping keeps both buffers' memory for the coming frames.
  shown_.swap(next_);
  known_ = true;
  return !same;
}

FrameOutcome FrameSchedule::after(const FrameRequests& requests, bool took_input) {
  constexpr std::chrono::milliseconds kAtOnce{0};
  // With kMaxDiscards at 3, three such frames in a row are discarded; the fourth is shown even if
  // it asks again, and the count starts over.
  if (requests.redraw_now && discarded_ < kMaxDiscards) {
    ++discarded_;
    return {false, kAtOnce};
  }
  discarded_ = 0;
  return {true, took_input ? std::optional(kAtOnce) : requests.repaint_after};
}

}  // namespace zel::gui
