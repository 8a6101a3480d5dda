% out = vorl_run_plain_octave(code, mex_names[, env]): runs code in a fresh
% plain octave-cli whose standard output goes to a file, and returns that
% file's text. The plug-ins named in mex_names are put on its path; env
% (e.g. 'OMP_NUM_THREADS=1') is set for it. Unlike evalc, this shows what
% the host writes to the process's own standard output.
function out = vorl_run_plain_octave(code, mex_names, env)
  if nargin < 3, env = ''; end
  cli = getenv('VORL_OCTAVE_CLI');
  if isempty(cli), cli = 'octave-cli'; end
  paths = '';
  for k = 1:numel(mex_names)
    paths = [paths ' --path ' shell_quote(fileparts(which(mex_names{k})))];
  end
  outfile = [tempname(pwd()) '.txt'];  % in the caller's working folder, not /tmp
  cmd = sprintf('%s timeout -s KILL 60 %s --no-gui --norc --no-history --quiet%s --eval %s > %s 2>/dev/null', ...
                env, shell_quote(cli), paths, shell_quote(code), shell_quote(outfile));
  status = system(cmd);
  fid = fopen(outfile, 'r');
  if fid < 0
    out = sprintf('<no output, status %d>', status);
    return;
  end
  out = fread(fid, Inf, 'char=>char')';
  fclose(fid);
  delete(outfile);
  if status ~= 0
    out = [out sprintf('<status %d>', status)];
  end
end

function q = shell_quote(s)
  q = ['''' strrep(s, '''', '''\''''') ''''];
end
