// ecf/daruma/orvo_ecf_daruma_dll.cpp — files of the fiscal and detail memories made by the
// maker's library "DarumaFrameWork.dll": the driver binds the library's nine functions, tells it
// the port, speed and folder, closes its own port while the library works on it, checks the file
// the library wrote, and then releases the library and is active again when it was before.
#include <strings.h>

#include <filesystem>
#include <system_error>

#include "ecf/daruma/daruma_campos.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {

namespace daruma {
namespace {

constexpr const char* kNomeDarumaFrameWork = "DarumaFrameWork.dll";

using FnUmTextoDaruma = int (*)(const char*);
using FnDoisTextosDaruma = int (*)(const char*, const char*);
using FnTresTextosDaruma = int (*)(const char*, const char*, const char*);
using FnQuatroTextosDaruma = int (*)(const char*, const char*, const char*, const char*);
using FnSeteTextosDaruma = int (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                   const char*);

std::string PastaComBarraDaruma(const std::string& arquivo) {
  const std::string pasta = std::filesystem::path(arquivo).parent_path().string();
  return pasta.empty() ? pasta : pasta + "/";
}

std::string NomeSemPastaDaruma(const std::string& arquivo) {
  return std::filesystem::path(arquivo).filename().string();
}

void ApagarArquivoDaruma(const std::string& arquivo) {
  std::error_code erro;
  std::filesystem::remove(arquivo, erro);
}

bool MesmoNomeSemCaixaDaruma(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A file of the library's name left from an earlier export is taken away before the call, so
// that only a file the library writes now counts as made.
void ApagarSaidaAnteriorDaruma(const std::string& arquivo) {
  ApagarArquivoDaruma(arquivo);
  std::error_code erro;
  if (std::filesystem::exists(arquivo, erro))
    throw EOrvoECFErro("Erro ao apagar o arquivo anterior: \"" + arquivo + "\"");
}

void ConfereRetornoDaruma(int resultado, const std::string& funcao) {
  if (resultado != 1)
    throw EOrvoECFErro("Erro ao executar " + funcao + ".\r\nCod.: " + std::to_string(resultado) + " " +
                       DescricaoRetornoDLLDaruma(resultado));
}

// The report the library makes for a purpose; "" for a purpose it has no report for.
std::string RelatorioDaFinalidadeDaruma(devices::TOrvoECFFinalizaArqMFD finalidade) {
  switch (finalidade) {
    case devices::finMF: return "MF";
    case devices::finMFD: return "MFD";
    case devices::finTDM: return "TDM";
    case devices::finNFP: return "NFP";
    case devices::finNFPTDM: return "NFPTDM";
    case devices::finSintegra: return "SINTEGRA";
    case devices::finSPED: return "SPED";
    default: return "";
  }
}

}  // namespace
}  // namespace daruma

namespace dr = daruma;

struct TOrvoECFDaruma::BibliotecaDaruma {
  std::string caminho;
  int referencias = 0;  // each look-up holds the library once
  void* xeCarregarBitmapPromocional_ECF_Daruma = nullptr;
  void* xeDefinirModoRegistro_Daruma = nullptr;
  void* xeDefinirProduto = nullptr;
  void* xregAlterarValor_Daruma = nullptr;
  void* xrGerarEspelhoMFD_ECF_Daruma = nullptr;
  void* xrGerarRelatorio_ECF_Daruma = nullptr;
  void* xrGerarRelatorioOffline_ECF_Daruma = nullptr;
  void* xrEfetuarDownloadMF_ECF_Daruma = nullptr;
  void* xrEfetuarDownloadMFD_ECF_Daruma = nullptr;
  template <typename F>
  F Funcao(void* ponto) const {
    return reinterpret_cast<F>(ponto);
  }
};

std::string TOrvoECFDaruma::CaminhoDarumaFrameWork() const {
  // PathDLL is kept with a trailing backslash; on this system the folder ends in "/".
  std::string pasta = PathDLL();
  while (!pasta.empty() && pasta.back() == '\\') pasta.pop_back();
  if (pasta.empty()) return ArquivoDarumaFrameWork;
  return (std::filesystem::path(pasta) / ArquivoDarumaFrameWork).string();
}

void TOrvoECFDaruma::CarregarFuncaoDaruma(void*& Ponto, const char* Nome) {
  if (Ponto) return;
  BibliotecaDaruma& b = *fsBibliotecaDaruma;
  void* endereco = nullptr;
  void* modulo = nullptr;
  std::string motivo;
  const bool achou = foundation::CarregarFuncaoDeDllComModulo(b.caminho, Nome, endereco, modulo, &motivo);
  if (modulo) ++b.referencias;
  if (!motivo.empty()) GravaLog("   " + motivo);
  if (!achou || !endereco)
    throw EOrvoECFErro(std::string("Erro ao carregar a função: ") + Nome + " de: " + dr::kNomeDarumaFrameWork);
  Ponto = endereco;
}

void TOrvoECFDaruma::CarregarDLLDaruma() {
  if (!fsBibliotecaDaruma) fsBibliotecaDaruma = std::make_shared<BibliotecaDaruma>();
  BibliotecaDaruma& b = *fsBibliotecaDaruma;
  b.caminho = CaminhoDarumaFrameWork();
  CarregarFuncaoDaruma(b.xeCarregarBitmapPromocional_ECF_Daruma, "eCarregarBitmapPromocional_ECF_Daruma");
  CarregarFuncaoDaruma(b.xeDefinirModoRegistro_Daruma, "eDefinirModoRegistro_Daruma");
  CarregarFuncaoDaruma(b.xeDefinirProduto, "eDefinirProduto");
  CarregarFuncaoDaruma(b.xregAlterarValor_Daruma, "regAlterarValor_Daruma");
  CarregarFuncaoDaruma(b.xrGerarEspelhoMFD_ECF_Daruma, "rGerarEspelhoMFD_ECF_Daruma");
  CarregarFuncaoDaruma(b.xrGerarRelatorio_ECF_Daruma, "rGerarRelatorio_ECF_Daruma");
  CarregarFuncaoDaruma(b.xrGerarRelatorioOffline_ECF_Daruma, "rGerarRelatorioOffline_ECF_Daruma");
  CarregarFuncaoDaruma(b.xrEfetuarDownloadMF_ECF_Daruma, "rEfetuarDownloadMF_ECF_Daruma");
  CarregarFuncaoDaruma(b.xrEfetuarDownloadMFD_ECF_Daruma, "rEfetuarDownloadMFD_ECF_Daruma");
}

void TOrvoECFDaruma::LiberarDLLDaruma() {
  if (!fsBibliotecaDaruma) return;
  const std::string caminho = fsBibliotecaDaruma->caminho;
  const int referencias = fsBibliotecaDaruma->referencias;
  fsBibliotecaDaruma.reset();
  for (int i = 0; i < referencias; ++i) foundation::LiberarDll(caminho);
  Esperar(300);
}

void TOrvoECFDaruma::ConfigurarDLLDaruma(const std::string& Pasta) {
  const std::string pasta = Pasta.empty() ? foundation::PastaDoPrograma() : Pasta;
  BibliotecaDaruma& b = *fsBibliotecaDaruma;
  const auto confere = [](int resultado, const std::string& chamada, const char* aoChamar) {
    if (resultado != 1)
      throw EOrvoECFErro("Erro: " + std::to_string(resultado) + " " + DescricaoRetornoDLLDaruma(resultado) + "\r\n" +
                         aoChamar + "\r\n" + chamada);
  };
  confere(b.Funcao<dr::FnUmTextoDaruma>(b.xeDefinirModoRegistro_Daruma)("2"),
          "xeDefinirModoRegistro_Daruma( \"2\" )", "ao chamar: ");
  const auto altera = [&](const std::string& chave, const std::string& valor, const char* separador,
                          const char* aoChamar) {
    confere(b.Funcao<dr::FnDoisTextosDaruma>(b.xregAlterarValor_Daruma)(chave.c_str(), valor.c_str()),
            "xregAlterarValor_Daruma( \"" + chave + "\"" + separador + "\"" + valor + "\" ) ", aoChamar);
  };
  altera("START\\Produto", "ECF", ", ", "ao chamar: ");
  altera("ECF\\ControleAutomatico", "1", ", ", "ao chamar: ");
  altera("ECF\\PortaSerial", Device() ? Device()->Porta() : "", ", ", "ao chamar: ");
  const TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (ecf && ecf->Modelo() == ecfEscECF) altera("ECF\\SCU\\Habilitar", "1", ", ", "ao chamar: ");
  altera("ECF\\Velocidade", std::to_string(Device() ? Device()->Baud() : 0), ", ", "ao chamar: ");
  altera("START\\LocalArquivos", pasta, ",  ", "ao chamar:");
  altera("START\\LocalArquivosRelatorios", pasta, ", ", "ao chamar:");
}

void TOrvoECFDaruma::ComDLLDaruma(const std::string& Pasta, const std::function<void()>& Chamada) {
  TOrvoECFPortaEmprestada porta(*this, [this](bool estavaAtivo) {
    LiberarDLLDaruma();
    if (estavaAtivo != Ativo()) {
      if (estavaAtivo)
        Ativar();
      else
        Desativar();
    }
  });
  CarregarDLLDaruma();
  ConfigurarDLLDaruma(Pasta);
  Desativar();
  Chamada();
  porta.Devolver();
}

bool TOrvoECFDaruma::ExportaEmLinha() const {
  if (Ativo()) return true;
  const TOrvoECF* ecf = ComponenteECFDoDriver(this);
  return ecf && ecf->Modelo() == ecfEscECF && ecf->Ativo();
}

void TOrvoECFDaruma::EntregaArquivoDaruma(const std::string& Gerado, const std::string& Destino) {
  // The library's own file, named in another case, is the destination: nothing to move.
  if (dr::MesmoNomeSemCaixaDaruma(Gerado, Destino)) return;
  std::filesystem::copy_file(Gerado, Destino, std::filesystem::copy_options::overwrite_existing);
  dr::ApagarArquivoDaruma(Gerado);
}

void TOrvoECFDaruma::EspelhoMFDDaruma(const std::string& Tipo, const std::string& Inicial, const std::string& Final,
                                      const std::string& NomeArquivo) {
  const std::string pasta = dr::PastaComBarraDaruma(NomeArquivo);
  const std::string gerado = pasta + "Espelho_MFD.txt";
  dr::ApagarSaidaAnteriorDaruma(gerado);
  ComDLLDaruma(pasta, [&] {
    BibliotecaDaruma& b = *fsBibliotecaDaruma;
    dr::ConfereRetornoDaruma(b.Funcao<dr::FnTresTextosDaruma>(b.xrGerarEspelhoMFD_ECF_Daruma)(
                                 Tipo.c_str(), Inicial.c_str(), Final.c_str()),
                             "rGerarEspelhoMFD_ECF_Daruma");
  });
  if (!std::filesystem::exists(gerado))
    throw EOrvoECFErro("Erro na execução de rGerarEspelhoMFD_ECF_Daruma.\r\nArquivo: \"Espelho_MFD.txt\" não gerado");
  EntregaArquivoDaruma(gerado, NomeArquivo);
}

void TOrvoECFDaruma::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet) {
  EspelhoMFDDaruma("1", rtl::FormatDateTime("ddmmyy", DataInicial), rtl::FormatDateTime("ddmmyy", DataFinal),
                   NomeArquivo);
}

void TOrvoECFDaruma::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet) {
  EspelhoMFDDaruma("2", dr::Zeros(COOInicial, 6), dr::Zeros(COOFinal, 6), NomeArquivo);
}

void TOrvoECFDaruma::GerarRelatorioDaruma(const std::string& Relatorio, const std::string& Tipo,
                                          const std::string& Inicial, const std::string& Final,
                                          const std::string& Gerado, const std::string& NomeArquivo) {
  const std::string pasta = dr::PastaComBarraDaruma(NomeArquivo);
  const std::string gerado = pasta + Gerado;
  const bool emLinha = ExportaEmLinha();
  dr::ApagarSaidaAnteriorDaruma(gerado);
  ComDLLDaruma(pasta, [&] {
    BibliotecaDaruma& b = *fsBibliotecaDaruma;
    if (emLinha) {
      dr::ConfereRetornoDaruma(b.Funcao<dr::FnQuatroTextosDaruma>(b.xrGerarRelatorio_ECF_Daruma)(
                                   Relatorio.c_str(), Tipo.c_str(), Inicial.c_str(), Final.c_str()),
                               "xrGerarRelatorio_ECF_Daruma");
    } else {
      const std::string mf = pasta + "Daruma.mf", mfd = pasta + "Daruma.mfd", inf = pasta + "Daruma.inf";
      dr::ConfereRetornoDaruma(
          b.Funcao<dr::FnSeteTextosDaruma>(b.xrGerarRelatorioOffline_ECF_Daruma)(
              Relatorio.c_str(), Tipo.c_str(), Inicial.c_str(), Final.c_str(), mf.c_str(), mfd.c_str(), inf.c_str()),
          "rGerarRelatorioOffline_ECF_Daruma");
    }
  });
  if (!std::filesystem::exists(gerado))
    throw EOrvoECFErro(std::string("Erro na execução de xrGerarRelatorio_ECF_Daruma.\r\nCod: 1 ") +
                       DescricaoRetornoDLLDaruma(1) + "\r\nModo: " + (emLinha ? "On-Line" : "Off-Line") +
                       "\r\nArquivo: \"" + Gerado + "\" não gerado");
  EntregaArquivoDaruma(gerado, NomeArquivo);
}

void TOrvoECFDaruma::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade,
                                    devices::TOrvoECFTipoContador TipoContador) {
  if (Finalidade == devices::finSintegra || Finalidade == devices::finSPED)
    throw EOrvoECFErro("Finalidades SINTEGRA e SPED somente podem ser utilizadas por DATA DE MOVIMENTO");
  const std::string relatorio = dr::RelatorioDaFinalidadeDaruma(Finalidade);
  if (relatorio.empty())
    throw EOrvoECFErro("Finalidade não reconhecida, finalidades válidas: MF, MFD, TDM, NFP, NFPTDM");
  std::string tipo;
  switch (TipoContador) {
    case devices::tpcCOO: tipo = "COO"; break;
    case devices::tpcCRZ: tipo = "CRZ"; break;
    default: throw EOrvoECFErro("Tipo de contador desconhecido, tipos válidos: CRZ, COO");
  }
  GerarRelatorioDaruma(relatorio, tipo, dr::Zeros(ContInicial, 6), dr::Zeros(ContFinal, 6),
                       "ATO_" + relatorio + "_" + tipo + ".TXT", NomeArquivo);
}

void TOrvoECFDaruma::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade) {
  const std::string relatorio = dr::RelatorioDaFinalidadeDaruma(Finalidade);
  if (relatorio.empty())
    throw EOrvoECFErro(
        "Finalidade não reconhecida, finalidades válidas: MF, MFD, TDM, NFP, NFPTDM, SINTEGRA, SPED");
  std::string gerado = "ATO_" + relatorio + "_DATA.TXT";
  if (relatorio == "SINTEGRA") gerado = "SINTEGRA.TXT";
  if (relatorio == "SPED") gerado = "SPED_DRM.TXT";
  GerarRelatorioDaruma(relatorio, "DATAM", rtl::FormatDateTime("ddmmyyyy", DataInicial),
                       rtl::FormatDateTime("ddmmyyyy", DataFinal), gerado, NomeArquivo);
}

void TOrvoECFDaruma::PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos,
                                      const std::string&) {
  ArquivoMFD_DLL(DataInicial, DataFinal, DirArquivos, TOrvoECFTipoDocumentoSet{devices::docTodos}, devices::finNFPTDM);
}

void TOrvoECFDaruma::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  dr::ApagarArquivoDaruma(NomeArquivo);
  const std::string nome = dr::NomeSemPastaDaruma(NomeArquivo);
  ComDLLDaruma(dr::PastaComBarraDaruma(NomeArquivo), [&] {
    GravaLog("   xrEfetuarDownloadMF_ECF_Daruma");
    BibliotecaDaruma& b = *fsBibliotecaDaruma;
    dr::ConfereRetornoDaruma(b.Funcao<dr::FnUmTextoDaruma>(b.xrEfetuarDownloadMF_ECF_Daruma)(nome.c_str()),
                             "rEfetuarDownloadMF_ECF_Daruma");
  });
}

void TOrvoECFDaruma::ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                                            const std::string& StrInicial, const std::string& StrFinal) {
  std::string tipo = "COO", inicial = StrInicial, final = StrFinal;
  if (Tipo == devices::tdmfdData) tipo = "DATAM";
  if (Tipo == devices::tdmfdTotal) {
    inicial = "000001";
    final = "999999";
  }
  dr::ApagarArquivoDaruma(NomeArquivo);
  const std::string nome = dr::NomeSemPastaDaruma(NomeArquivo);
  ComDLLDaruma(dr::PastaComBarraDaruma(NomeArquivo), [&] {
    GravaLog("   xrEfetuarDownloadMFD_ECF_Daruma");
    BibliotecaDaruma& b = *fsBibliotecaDaruma;
    dr::ConfereRetornoDaruma(b.Funcao<dr::FnQuatroTextosDaruma>(b.xrEfetuarDownloadMFD_ECF_Daruma)(
                                 tipo.c_str(), inicial.c_str(), final.c_str(), nome.c_str()),
                             "rEfetuarDownloadMFD_ECF_Daruma");
  });
}

void TOrvoECFDaruma::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  EnviaComando(std::string{dr::kFS, 'C', '\xD6'} + dr::Pad(MD5, 42) + dr::Pad(NomeVersao, 42));
  try {
    CarregarDLLDaruma();
    ConfigurarDLLDaruma("");
    BibliotecaDaruma& b = *fsBibliotecaDaruma;
    const auto altera = [&](const std::string& chave, const std::string& valor) {
      const int r = b.Funcao<dr::FnDoisTextosDaruma>(b.xregAlterarValor_Daruma)(chave.c_str(), valor.c_str());
      if (r != 1)
        throw EOrvoECFErro("Erro: " + std::to_string(r) + " " + DescricaoRetornoDLLDaruma(r) +
                           "\r\nao chamar: \r\nxregAlterarValor_Daruma( \"" + chave + "\", \"" + valor + "\" ) ");
    };
    altera("ECF\\MensagemApl1", MD5);
    altera("ECF\\MensagemApl2", NomeVersao);
  } catch (const std::exception& e) {
    // The printer already has the identification; the library's copy is a convenience.
    GravaLog(std::string("   ") + e.what());
  }
  LiberarDLLDaruma();
}

void TOrvoECFDaruma::ProgramarBitmapPromocional(int32_t AIndice, const std::string& APathArquivo,
                                                devices::TOrvoAlinhamento AAlinhamento) {
  if (!MFD) return;
  if (AIndice > 5) throw EOrvoECFErro("Posição do Bitmap dever ser um número entre 1 e 5.");
  const std::string caminho = rtl::Trim(APathArquivo);
  if (caminho.empty()) throw EOrvoECFErro("Caminho para o arquivo de imagem não foi informado.");
  if (!std::filesystem::exists(caminho))
    throw EOrvoECFErro("Arquivo \"" + APathArquivo + "\", não foi encontrado.");
  if (!dr::MesmoNomeSemCaixaDaruma(std::filesystem::path(caminho).extension().string(), ".BMP"))
    throw EOrvoECFErro("Arquivo \"" + APathArquivo + "\", deve ser um arquivo do tipo bitmap.");
  const std::string posicao = dr::Zeros(AIndice, 2);
  const char* alinhamento = AAlinhamento == devices::alCentro ? "000" : "001";
  ComDLLDaruma("", [&] {
    BibliotecaDaruma& b = *fsBibliotecaDaruma;
    dr::ConfereRetornoDaruma(b.Funcao<dr::FnTresTextosDaruma>(b.xeCarregarBitmapPromocional_ECF_Daruma)(
                                 caminho.c_str(), posicao.c_str(), alinhamento),
                             "eCarregarBitmapPromocional_ECF_Daruma");
  });
}

}  // namespace orvo::ecf
