// SPDX-License-Identifier: MIT
// A canvas that draws nothing and writes every call down as a compact string,
// "Name(arg,arg,...)", so drawing tests can compare calls to the pixel.
// Canvases it hands out for off-screen images write to the same log, so a
// rebuild of the scale image shows up next to the calls on the control.
#pragma once

#include "core/Graphics.h"
#include "render/DynamicGDIPlusAPI.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rondex::testing {

class TRecordingCanvas : public TCanvas {
public:
    // What a canvas and every canvas made from it share.
    struct TShared {
        std::vector<std::string> Log;
        // Every text measures this much, whatever its content.
        std::int32_t TextWidth = 12;
        std::int32_t TextHeight = 13;
    };

    // Pixels, when given, is what Pixels() exposes (the anti-aliased needle
    // draws straight into it); it must outlive the canvas.
    explicit TRecordingCanvas(TBitmap* Pixels = nullptr)
        : FShared(std::make_shared<TShared>()), FPixels(Pixels) {}

    std::vector<std::string>& Log() { return FShared->Log; }
    const std::vector<std::string>& Log() const { return FShared->Log; }
    void Clear() { FShared->Log.clear(); }
    void SetTextSize(std::int32_t Width, std::int32_t Height) {
        FShared->TextWidth = Width;
        FShared->TextHeight = Height;
    }

    // The logged calls named Name, in order, e.g. Calls("LineTo").
    std::vector<std::string> Calls(std::string_view Name) const {
        std::vector<std::string> out;
        for (const auto& entry : FShared->Log)
            if (NameOf(entry) == Name) out.push_back(entry);
        return out;
    }
    std::size_t Count(std::string_view Name) const { return Calls(Name).size(); }
    static std::string_view NameOf(std::string_view Entry) {
        return Entry.substr(0, Entry.find('('));
    }

    void SetPenColor(TColor Color) override { Put("PenColor(" + Hex(Color) + ")"); }
    void SetPenWidth(std::int32_t Width) override { Put("PenWidth(" + Args(Width) + ")"); }
    void SetPenStyle(TPenStyle Style) override {
        Put(std::string("PenStyle(") + (Style == psSolid ? "solid" : "clear") + ")");
    }
    bool SetFlatPen(std::int32_t Width, TColor Color) override {
        Put("FlatPen(" + Args(Width) + "," + Hex(Color) + ")");
        return true;
    }
    void SetBrushColor(TColor Color) override { Put("BrushColor(" + Hex(Color) + ")"); }
    void SetBrushStyle(TBrushStyle Style) override {
        Put(std::string("BrushStyle(") + (Style == bsSolid ? "solid" : "clear") + ")");
    }
    void SetFont(const TFont& Font) override {
        Put("Font(" + Font.Name() + "," + Args(Font.Height()) + "," + Hex(Font.Color()) + ")");
    }
    void SetCopyMode(TCopyMode) override { Put("CopyMode(src)"); }

    void MoveTo(std::int32_t X, std::int32_t Y) override { Put("MoveTo(" + Args(X, Y) + ")"); }
    void LineTo(std::int32_t X, std::int32_t Y) override { Put("LineTo(" + Args(X, Y) + ")"); }
    void Polyline(const TPoint* Points, int Count) override {
        Put("Polyline(" + PointList(Points, Count) + ")");
    }
    void Polygon(const TPoint* Points, int Count) override {
        Put("Polygon(" + PointList(Points, Count) + ")");
    }
    void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
             std::int32_t Y3, std::int32_t X4, std::int32_t Y4) override {
        Put("Arc(" + Args(X1, Y1, X2, Y2, X3, Y3, X4, Y4) + ")");
    }
    void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
        Put("Ellipse(" + Args(X1, Y1, X2, Y2) + ")");
    }
    void FillRect(const TRect& Box) override {
        Put("FillRect(" + Args(Box.Left, Box.Top, Box.Right, Box.Bottom) + ")");
    }
    void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) override {
        Put("TextOut(" + Args(X, Y) + "," + Text + ")");
    }
    std::int32_t TextWidth(const std::string&) override { return FShared->TextWidth; }
    std::int32_t TextHeight(const std::string&) override { return FShared->TextHeight; }
    void StretchDraw(const TRect& Box, const TGraphic& Graphic) override {
        Put("StretchDraw(" + Args(Box.Left, Box.Top, Box.Right, Box.Bottom) + "," +
            Args(Graphic.Width()) + "x" + Args(Graphic.Height()) + ")");
    }
    void Draw(std::int32_t X, std::int32_t Y, const TBitmap& Image) override {
        Put("Draw(" + Args(X, Y) + "," + Args(Image.Width()) + "x" + Args(Image.Height()) + ")");
    }

    std::optional<TPixelBuffer> Pixels() override {
        if (!FPixels) return std::nullopt;
        return FPixels->PixelBuffer();
    }
    // The image canvas draws on Target, so its pixels are Target's.
    std::unique_ptr<TCanvas> CanvasFor(TBitmap& Target) override {
        return std::unique_ptr<TCanvas>(new TRecordingCanvas(FShared, &Target));
    }

private:
    TRecordingCanvas(std::shared_ptr<TShared> Shared, TBitmap* Pixels)
        : FShared(std::move(Shared)), FPixels(Pixels) {}

    void Put(std::string Entry) { FShared->Log.push_back(std::move(Entry)); }

    template <class... T> static std::string Args(T... Values) {
        std::string out;
        ((out += (out.empty() ? "" : ",") + std::to_string(Values)), ...);
        return out;
    }
    static std::string Hex(TColor Color) {
        char text[16];
        std::snprintf(text, sizeof text, "%06x", unsigned(Color));
        return text;
    }
    static std::string PointList(const TPoint* Points, int Count) {
        std::string out;
        for (int i = 0; i < Count; ++i)
            out += (i ? " " : "") + Args(Points[i].X, Points[i].Y);
        return out;
    }

    std::shared_ptr<TShared> FShared;
    TBitmap* FPixels;
};

} // namespace rondex::testing
