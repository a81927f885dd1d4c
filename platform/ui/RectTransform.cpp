/*
 * Turns anchors, pivot, position and size into a rectangle. The edge offsets are a second view of
 * anchoredPosition and sizeDelta, so moving one edge rewrites both fields. Setters leave the
 * stored rectangle alone: rect() returns what the last layout stored, so a change shows after the
 * UI system is invalidated.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace ml {

const Rect& RectTransform::rect() const {
    if (Scene* s = gameObject().scene(); s && s->runtime()) s->runtime()->ui().ensureLayout();
    return rect_;
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
    // The opposite edge stays put: with pivot 0.5, width 100 and d.x = 10, the width becomes 90
    // and the position moves by 5.
    Vec2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    anchoredPosition = anchoredPosition + Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    anchoredPosition = anchoredPosition + Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of 10 left and 30 right give position -10 and sizeDelta -40; in a parent 200 wide, x
    // then runs from 10 to 170.
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
}

Rect RectTransform::computeIn(const Rect& p, float zoom) const {
    Vec2 lo{p.x + anchorMin.x * p.w, p.y + anchorMin.y * p.h};
    Vec2 hi{p.x + anchorMax.x * p.w, p.y + anchorMax.y * p.h};
    Vec2 size{hi.x - lo.x + sizeDelta.x * zoom, hi.y - lo.y + sizeDelta.y * zoom};
    Vec2 pivotPoint{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x * zoom,
                    lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y * zoom};
    return {pivotPoint.x - pivot.x * size.x, pivotPoint.y - pivot.y * size.y, size.x, size.y};
}

}  // namespace ml
