Dim log, keep
Class Node
  Public Value, NextNode
  Private Sub Class_Initialize
    log = log & "i"
  End Sub
  Private Sub Class_Terminate
    log = log & "t"
    If Value = 3 Then Set keep = Me
  End Sub
  Public Function Self()
    Set Self = Me
  End Function
End Class
Function Chain(n)
  Dim head, i, p
  Set head = Nothing
  For i = 1 To n
    Set p = New Node
    p.Value = i
    Set p.NextNode = head
    Set head = p
  Next
  Set head.NextNode.Self().NextNode = head
  Set head = Nothing
  Set p = Nothing
  Chain = Len(log) + (keep Is Nothing)
End Function
