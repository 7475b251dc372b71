' Answers whether the SVG viewer control can be made, for old Internet
' Explorer versions that ask through VBScript.
Function isSVGControlInstalled()
    On Error Resume Next
    isSVGControlInstalled = IsObject(CreateObject("Adobe.SVGCtl"))
End Function
