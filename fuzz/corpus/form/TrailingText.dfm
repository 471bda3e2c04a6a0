object TestForm: TTestForm
end
object Second: TTestForm
end
