object TestForm: TTestForm
object Thing1: TTestThing
Count = 1
end
object Thing2: TTestPanel
Count = 2
