object TestForm: TForm
end
