// Point records and lists passed between the geometry functions, the sketch painter and the polygon
// fields. XY and XYZ live with the environment helpers (env/PointTypes.h).
#pragma once

#include <cstdint>
#include <vector>

#include "env/PointTypes.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

struct XYPair {
  XY p1;
  XY p2;
};

struct XYPairValue {
  XY p1;
  XY p2;
  float value = 0.0f;
};

// Two points of a chain; the default chain runs from (0, 0, 0) to (1, 1, 1).
struct XYZChain {
  XYZChain();
  XYZChain(const XYZ& pkt, const XYZ& post);

  // pkt + percent / 100 · (post − pkt), with the tolerance 0.0001; outside 0..100 it extrapolates.
  XYZ PointAt(double percent) const;
  XYZ GetPkt() const { return pkt; }
  XYZ GetPost() const { return post; }
  void SetPkt(const XYZ& p) { pkt = p; }
  void SetPost(const XYZ& p) { post = p; }
  // Copies the other chain's pkt; post stays.
  void SetPktFrom(const XYZChain& other) { pkt = other.pkt; }

  XYZ pkt;
  XYZ post;
};

struct fXZZ {
  float x = 0.0f;
  float zmin = 0.0f;
  float zmax = 0.0f;
};

struct INTINT {
  int x = 0;
  int y = 0;
};

class CComboBox;

// A list of texts that also fills a combo box.
struct STRVector : std::vector<CString> {
  using std::vector<CString>::vector;
  // Nothing for a null box or one without window; otherwise empties the box, adds every text in order and, when the selection
  // is not negative, selects it.
  void FillComboBox(CComboBox* box, int selection) const;
};

typedef std::vector<int> INTVector;
typedef std::vector<int64_t> INT64Vector;
typedef std::vector<DWORD> DWVector;
typedef std::vector<double> DBLVector;
typedef std::vector<XY> XYVector;
typedef std::vector<XYZ> XYZVector;
typedef std::vector<XYPair> XYPairVector;
typedef std::vector<XYZChain> XYZChainVector;
typedef std::vector<fXZZ> fXZZVector;
typedef std::vector<INTINT> INTINTVector;
typedef std::vector<XYZVector> XYZVectorVector;
