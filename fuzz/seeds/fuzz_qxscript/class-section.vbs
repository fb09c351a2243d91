Class Rect
  Public B, H
  Private mTag
  Public Property Get Area
    Area = B * H
  End Property
  Public Property Let Tag(v)
    If v = "" Then Exit Property
    mTag = v
  End Property
  Public Default Function W()
    W = B * H ^ 2 / 6
  End Function
End Class
Function Modulus(b, h)
  Dim r
  Set r = New Rect
  With r
    .B = b: .H = h
    .Tag = "x"
  End With
  Modulus = r + r.Area * 0
End Function
