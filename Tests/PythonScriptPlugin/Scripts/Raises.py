"""A script that fails: the program that runs it must end with a non-zero exit code."""
import unreal

unreal.log("Raises.py starts")
raise RuntimeError("raised on purpose by Raises.py")
