% path = vorl_program(name): path of a program of ours given to the test
% through VORL_PROGRAM_<name>, or '' when it was not built.
function path = vorl_program(name)
  path = getenv(['VORL_PROGRAM_' name]);
  if ~isempty(path) && ~exist(path, 'file'), path = ''; end
end
