// Pictures of a graph model in files: PNG, SVG and PDF of the client size w x h. The file is written
// atomically (a failed write leaves what was there); false when it cannot be written.
#pragma once

#include <string>

namespace plotvane {

class Model2D;
class Model3D;

bool SavePng(const Model2D& model, int w, int h, const std::string& hostPath);
bool SaveSvg(const Model2D& model, int w, int h, const std::string& hostPath);
bool SavePdf(const Model2D& model, int w, int h, const std::string& hostPath);
bool SavePng(const Model3D& model, int w, int h, const std::string& hostPath);
bool SaveSvg(const Model3D& model, int w, int h, const std::string& hostPath);
bool SavePdf(const Model3D& model, int w, int h, const std::string& hostPath);

}  // namespace plotvane
