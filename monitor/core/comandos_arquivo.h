// monitor/core/comandos_arquivo.h — what the command handlers of every object share for their
// file and settings commands and for the parameters that name a document. A new handler (CTE,
// MDFE, SAT, NFSE...) answers its "savetofile", "fileexists", "loadfromfile", "setcertificado"
// and "setformaemissao" with these, and resolves a document parameter with
// ResolverArquivoDocumento or TfrmOrvoNfeMonitor::CarregarDFe (carregar_dfe.h: XML text, a file
// or a mask of files, into the loader its family registered).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvo::dfe {
class TGeralConf;
class TConfiguracoes;
enum class TOrvoTipoEmissao : std::uint8_t;
}

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;
struct TControlesConfiguracao;

// Whether a regular file is at the path (an empty path names none).
bool ArquivoExiste(const std::string& caminho);

// The document file a parameter names: the file itself when it exists, otherwise the file of
// that name under the component's save folder `pasta_salvar` (ending with "/") when that
// exists. Raises "Arquivo " + parameter + " não encontrado." when neither does. Any path the
// local caller names is opened: naming files is what the parameter is for.
std::string ResolverArquivoDocumento(const std::string& parametro, const std::string& pasta_salvar);

// The create and sign commands of a component that does not save its working files
// (`Geral.Salvar` off): the folder "Logs" is made under the program folder and becomes the
// component's save folder (`PathSalvar`) for the rest of the run, until the configuration is
// read again.
void UsarPastaLogsSeNaoSalva(orvo::dfe::TConfiguracoes& conf);

// "savetofile": the text, its "\x" escapes decoded, written line by line (split at CR LF, CR or
// LF, each line followed by CR LF) in Windows-1252 into the file.
void GravarTextoEmArquivo(const std::string& arquivo, const std::string& texto);
// "fileexists": raises "Arquivo " + name + " não encontrado" when no regular file is there.
void ConferirArquivoExiste(const std::string& arquivo);
// How a wait sleeps between two looks: the milliseconds asked (the real sleep by default;
// tests put a sleeper that moves their clock instead).
using TDormir = std::function<void(int milissegundos)>;
// "loadfromfile": waits until the file exists, looking every 100 ms until `segundos` seconds
// (1 when that is not a whole number) have passed by the local clock (rtl::Now), and puts its
// text in `texto`; false when it never came. Only the command's own thread waits.
bool EsperarTextoDoArquivo(const std::string& arquivo, const std::string& segundos, std::string& texto,
                           const TDormir& dormir);
// The same, answering the text, or empty when the file never came (the NFE's answer).
std::string EsperarTextoDoArquivo(const std::string& arquivo, const std::string& segundos);
// "setcertificado": the certificate is chosen in the settings; an empty first parameter raises
// "Certificado  Inválido.", any other is accepted as it is.
void ConferirCertificadoInformado(const std::string& certificado);
// "setformaemissao": with the settings' "ignore the emission form of commands" on, nothing;
// otherwise the code becomes the component's emission form as DefinirFormaEmissao sets it,
// and the documents queued in contingency go out at the next pass.
void AlterarFormaEmissao(const std::string& parametro, orvo::dfe::TGeralConf& geral, TfrmOrvoNfeMonitor& monitor);
// The code (an integer of 1 to 9, else "Forma de Emissão Inválida."; a text that is no
// integer raises rtl::EConvertError) becomes the component's emission form; the settings show
// it and are saved.
void DefinirFormaEmissao(const std::string& parametro, orvo::dfe::TGeralConf& geral, TfrmOrvoNfeMonitor& monitor);
// The form becomes the component's emission form; the settings show it and are saved.
void GravarFormaEmissao(orvo::dfe::TOrvoTipoEmissao forma, orvo::dfe::TGeralConf& geral, TfrmOrvoNfeMonitor& monitor);
// "setambiente": the code (an integer of 1 or 2, else "Ambiente Inválido."; a text that is no
// integer raises rtl::EConvertError) becomes the component's environment; the settings show it
// and are saved.
void DefinirAmbienteDFe(const std::string& parametro, orvo::dfe::TConfiguracoes& conf, TfrmOrvoNfeMonitor& monitor);

// A settings command: it sets values of a component and the settings fields that show them,
// then saves. A save that is refused (the file holds a value the next read would refuse, and is
// left as it was) puts the settings fields and every value remembered back as they were before
// the command, so the command changes nothing; the refusal goes on to the caller.
class TAlteracaoDaConfiguracao {
 public:
  explicit TAlteracaoDaConfiguracao(TfrmOrvoNfeMonitor& monitor);
  ~TAlteracaoDaConfiguracao();
  TAlteracaoDaConfiguracao(const TAlteracaoDaConfiguracao&) = delete;
  TAlteracaoDaConfiguracao& operator=(const TAlteracaoDaConfiguracao&) = delete;

  // The value as it is now is the one a refused save puts back.
  template <class T>
  void Lembrar(T& valor) {
    FDesfazer.push_back([&valor, antes = valor] { valor = antes; });
  }
  // For a value set through its own setter: what puts it back.
  void AoDesfazer(std::function<void()> desfazer) { FDesfazer.push_back(std::move(desfazer)); }
  void Salvar();

 private:
  TfrmOrvoNfeMonitor& FMonitor;
  std::unique_ptr<TControlesConfiguracao> FAntes;
  std::vector<std::function<void()>> FDesfazer;
};

// Remembers the working folder and sets it back, when it changed, on leaving the scope by
// any path (printing, dialogs and file loading may change it). Every handler runs its command
// inside one.
class TGuardaPastaDeTrabalho {
 public:
  TGuardaPastaDeTrabalho();
  ~TGuardaPastaDeTrabalho();
  TGuardaPastaDeTrabalho(const TGuardaPastaDeTrabalho&) = delete;
  TGuardaPastaDeTrabalho& operator=(const TGuardaPastaDeTrabalho&) = delete;

 private:
  std::filesystem::path FPasta;
};

}  // namespace orvo::monitor
