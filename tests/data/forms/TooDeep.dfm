object TestForm: TTestForm
  object T0: TTestPanel
    object T1: TTestPanel
      object T2: TTestPanel
        object T3: TTestPanel
          object T4: TTestPanel
            object T5: TTestPanel
              object T6: TTestPanel
                object T7: TTestPanel
                  object T8: TTestPanel
                    object T9: TTestPanel
                      object T10: TTestPanel
                        object T11: TTestPanel
                          object T12: TTestPanel
                            object T13: TTestPanel
                              object T14: TTestPanel
                                object T15: TTestPanel
                                  object T16: TTestPanel
                                    object T17: TTestPanel
                                      object T18: TTestPanel
                                        object T19: TTestPanel
                                          object T20: TTestPanel
                                            object T21: TTestPanel
                                              object T22: TTestPanel
                                                object T23: TTestPanel
                                                  object T24: TTestPanel
                                                    object T25: TTestPanel
                                                      object T26: TTestPanel
                                                        object T27: TTestPanel
                                                          object T28: TTestPanel
                                                            object T29: TTestPanel
                                                              object T30: TTestPanel
                                                                object T31: TTestPanel
                                                                  object T32: TTestPanel
                                                                    object T33: TTestPanel
                                                                      object T34: TTestPanel
                                                                        object T35: TTestPanel
                                                                          object T36: TTestPanel
                                                                            object T37: TTestPanel
                                                                              object T38: TTestPanel
                                                                                object T39: TTestPanel
                                                                                  object T40: TTestPanel
                                                                                    object T41: TTestPanel
                                                                                      object T42: TTestPanel
                                                                                        object T43: TTestPanel
                                                                                          object T44: TTestPanel
                                                                                            object T45: TTestPanel
                                                                                              object T46: TTestPanel
                                                                                                object T47: TTestPanel
                                                                                                  object T48: TTestPanel
                                                                                                    object T49: TTestPanel
                                                                                                      object T50: TTestPanel
                                                                                                        object T51: TTestPanel
                                                                                                          object T52: TTestPanel
                                                                                                            object T53: TTestPanel
                                                                                                              object T54: TTestPanel
                                                                                                                object T55: TTestPanel
                                                                                                                  object T56: TTestPanel
                                                                                                                    object T57: TTestPanel
                                                                                                                      object T58: TTestPanel
                                                                                                                        object T59: TTestPanel
                                                                                                                          object T60: TTestPanel
                                                                                                                            object T61: TTestPanel
                                                                                                                              object T62: TTestPanel
                                                                                                                                object T63: TTestPanel
                                                                                                                                  object T64: TTestPanel
                                                                                                                                    object T65: TTestPanel
                                                                                                                                      object T66: TTestPanel
                                                                                                                                        object T67: TTestPanel
                                                                                                                                          object T68: TTestPanel
                                                                                                                                            object T69: TTestPanel
                                                                                                                                            end
                                                                                                                                          end
                                                                                                                                        end
                                                                                                                                      end
                                                                                                                                    end
                                                                                                                                  end
                                                                                                                                end
                                                                                                                              end
                                                                                                                            end
                                                                                                                          end
                                                                                                                        end
                                                                                                                      end
                                                                                                                    end
                                                                                                                  end
                                                                                                                end
                                                                                                              end
                                                                                                            end
                                                                                                          end
                                                                                                        end
                                                                                                      end
                                                                                                    end
                                                                                                  end
                                                                                                end
                                                                                              end
                                                                                            end
                                                                                          end
                                                                                        end
                                                                                      end
                                                                                    end
                                                                                  end
                                                                                end
                                                                              end
                                                                            end
                                                                          end
                                                                        end
                                                                      end
                                                                    end
                                                                  end
                                                                end
                                                              end
                                                            end
                                                          end
                                                        end
                                                      end
                                                    end
                                                  end
                                                end
                                              end
                                            end
                                          end
                                        end
                                      end
                                    end
                                  end
                                end
                              end
                            end
                          end
                        end
                      end
                    end
                  end
                end
              end
            end
          end
        end
      end
    end
  end
end
