Class Box
  Public Items(2)
  Public Default Property Get Item(i)
    Item = Items(i)
  End Property
  Public Property Let Item(i, v)
    Items(i) = v
  End Property
  Private Sub Hidden
  End Sub
End Class
Function Misuse(k)
  On Error Resume Next
  Dim o, x
  Set o = New Box
  o(1) = k
  Select Case k
    Case 1: x = o
    Case 2: o.Hidden
    Case 3: Set o = Nothing: x = o.Items
    Case 4: For Each x In o: Next
    Case 5: Set x = New Missing
    Case 6: x = 5 Is o
  End Select
  Misuse = Err.Number + o(1) * 0
End Function
