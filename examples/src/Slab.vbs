' fyd = fyk / gamma_s with gamma_s = 1,15 (EN 1992-1-1, table 2.1N), in kN/cm2 for fyk in N/mm2
Function Fyd(fyk)
  Fyd = fyk / 1.15 / 10
End Function
