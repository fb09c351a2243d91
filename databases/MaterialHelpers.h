// Engineering helpers over the databases: the check-and-replace of a material object name and an I-shaped
// section built in the cross-section library.
#pragma once

#include "platform/mfc/CString.h"

// false and the name left when the material exists or no object is listed for the path; otherwise the name
// is replaced by the default object and true is returned.
bool EnsureMaterialObjekt(const CString& norm, const CString& kategorie, const CString& unterkategorie,
                          CString& objekt);
// The same for a design-code id (its German-annex name); the name is replaced by the first listed object.
bool EnsureMaterialObjektForNorm(int normId, const CString& kategorie, const CString& unterkategorie,
                                 CString& objekt);
// An I section of height h, web tw, top flange bo x to, bottom flange bu x tu; g the further values of the
// web's wall line. A new section handle, or a negative one when none can be made.
int CreateISection(double h, double tw, double bo, double to, double bu, double tu, double g);
