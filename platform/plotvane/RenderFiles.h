// Pictures of a graph model in files: PNG, SVG and PDF of the client size w x h. The file is written
// atomically (a failed write leaves what was there); false when it cannot be written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plotvane {

class Model2D;
class Model3D;

bool SavePng(const Model2D& model, int w, int h, const std::string& hostPath);
bool SaveSvg(const Model2D& model, int w, int h, const std::string& hostPath);
bool SavePdf(const Model2D& model, int w, int h, const std::string& hostPath);
// The picture as pixels 0x00RRGGBB, rows top to bottom, w * h of them; empty for a side outside 1 to 16384.
std::vector<uint32_t> RenderImage(const Model2D& model, int w, int h);
std::vector<uint32_t> RenderImage(const Model3D& model, int w, int h);

bool SavePng(const Model3D& model, int w, int h, const std::string& hostPath);
bool SaveSvg(const Model3D& model, int w, int h, const std::string& hostPath);
bool SavePdf(const Model3D& model, int w, int h, const std::string& hostPath);

}  // namespace plotvane
