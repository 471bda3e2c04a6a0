object TestForm: TOtherThing
end
