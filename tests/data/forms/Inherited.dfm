inherited TestForm: TTestForm
end
