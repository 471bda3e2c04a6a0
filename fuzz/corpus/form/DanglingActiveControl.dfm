object TestForm: TTestForm
  ActiveControl = Edit1
  object Panel1: TPanel
  end
  object Label1: TLabel
    object Edit1: TEdit
    end
  end
  object Label2: TLabel
    FocusControl = Nobody
  end
end
