Option Explicit
Dim total, names(3)
Const Factor = 1.5
Function Twice(x)
  Twice = 2 * x
End Function
Function Fact(n)
  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)
End Function
Sub OnInitDocument(name, folder)
  SetStrResult name & "|" & folder
End Sub
Function Words(s)
  Dim parts, p, r
  parts = Split(s, " ")
  For Each p In parts
    Select Case Len(p)
      Case 0: r = r & "-"
      Case 1, 2, 3: r = r & UCase(p)
      Case Else: r = r & Left(p, 3)
    End Select
  Next
  Words = r
End Function
total = Twice(Factor) + Fact(5)
