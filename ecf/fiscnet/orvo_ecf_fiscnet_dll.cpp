// ecf/fiscnet/orvo_ecf_fiscnet_dll.cpp — the fiscal files of FiscNET printers made by the printer
// makers' own libraries, chosen by the maker read at activation: "DLLG2_Gerador.dll" for DataRegis
// and Termoprinter, "Elgin.dll" for Elgin, "Leitura.dll" with "ATO17.dll" for the others. Every
// function of the maker's library is bound before any call; while a library works the driver lets
// the serial port go (the library opens it itself) and takes it back afterwards, also after a
// failure. Files named without a folder go to the data folder; the library's temporary files are
// made beside the requested file.
#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>

#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "ecf/orvo_ecf.h"
#include "ecf/sweda/convecf.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

constexpr const char* kDLLG2FiscNET = "DLLG2_Gerador.dll";
constexpr const char* kElginFiscNET = "Elgin.dll";
constexpr const char* kLeituraFiscNET = "Leitura.dll";
constexpr const char* kATO17FiscNET = "ATO17.dll";

using FnSemArgumentosFiscNET = int (*)();
using FnCincoTextosFiscNET = int (*)(const char*, const char*, const char*, const char*, const char*);
using FnSeteTextosFiscNET = int (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                    const char*);
using FnLeMemoriasElginFiscNET = int (*)(const char*, const char*, int);
using FnLeMemoriasFiscNET = int (*)(const char*, const char*, const char*, char);
using FnGeraATO17FiscNET = int (*)(const char*, const char*, const char*, const char*, char, const char*, const char*);

template <class Fn>
Fn FuncaoFiscNET(void* ponto) {
  return reinterpret_cast<Fn>(ponto);
}

// The folder of a file, with its trailing separator (empty when it names none).
std::string PastaDoArquivoFiscNET(const std::string& arquivo) {
  const std::string pasta = std::filesystem::path(arquivo).parent_path().string();
  return pasta.empty() ? pasta : foundation::PastaComBarra(pasta);
}

// Removes exactly that file (never a mask: a name with "*" or "?" is one name).
void ApagaArquivoFiscNET(const std::string& arquivo) {
  std::error_code erro;
  std::filesystem::remove(arquivo, erro);
}

void ConfereGeradoFiscNET(const std::string& arquivo, const char* funcao, const char* rotulo) {
  if (!std::filesystem::exists(arquivo))
    throw EOrvoECFErro(std::string("Erro na execução de ") + funcao + ".\r\n" + rotulo + "\"" + arquivo +
                       "\" não gerado");
}

// Elgin's functions answer 1 on success.
void ConfereElginFiscNET(int resultado, const char* funcao) {
  if (resultado != 1)
    throw EOrvoECFErro(std::string("Erro ao executar ") + funcao + ".\r\nCod.: " + std::to_string(resultado));
}

// DLLG2_Gerador's, Leitura's and ATO17's answer 0 on success.
void ConfereDLLFiscNET(int resultado, const char* funcao) {
  if (resultado != 0)
    throw EOrvoECFErro(std::string("Erro ao executar ") + funcao + ".\r\n" +
                       TOrvoECFFiscNET::DescricaoErroDLLFiscNET(resultado));
}

void ConfereBinarioElginFiscNET(const std::string& binario) {
  if (!foundation::ExisteArquivoNaMascara(binario))
    throw EOrvoECFErro("Erro na execução de Elgin_LeMemoriasBinario.\r\nArquivo binário não gerado!");
}

std::string DataFiscNET(const char* formato, TDateTime data) {
  return rtl::FormatDateTime(formato, data, rtl::BrazilianFormatSettings());
}

std::string ContadorDLLFiscNET(int32_t contador) { return foundation::InteiroComZeros(contador, 6); }

// The file kind of a memory file: "MF", "TDM" or "MFD".
std::string TipoArquivoFiscNET(devices::TOrvoECFFinalizaArqMFD finalidade, bool porDatas) {
  if (finalidade == devices::finMF) return "MF";
  if (finalidade == devices::finTDM || (porDatas && finalidade == devices::finNFPTDM)) return "TDM";
  return "MFD";
}

}  // namespace

struct TOrvoECFFiscNET::BibliotecasFiscNET {
  std::map<std::string, int> referencias;  // each look-up holds its library once
  void* xGera_AtoCotepe1704_Periodo_MFD = nullptr;
  void* xGera_AtoCotepe1704_Periodo_MF = nullptr;
  void* xGera_PAF = nullptr;
  void* xElgin_AbrePortaSerial = nullptr;
  void* XElgin_FechaPortaSerial = nullptr;
  void* xElgin_DownloadMFD = nullptr;
  void* xElgin_FormatoDadosMFD = nullptr;
  void* xElgin_LeMemoriasBinario = nullptr;
  void* xElgin_GeraArquivoATO17Binario = nullptr;
  void* xDLLReadLeMemorias = nullptr;
  void* xDLLATO17GeraArquivo = nullptr;
  ~BibliotecasFiscNET() {
    for (const auto& [caminho, vezes] : referencias)
      for (int i = 0; i < vezes; ++i) foundation::LiberarDll(caminho);
  }
};

std::string TOrvoECFFiscNET::DescricaoErroDLLFiscNET(int Resultado) {
  static const char* const kTextos[] = {"Erro ao executar comando EmiteLeituraX.",
                                        "Erro ao executar comando EmiteLeituraMF.",
                                        "Erro ao executar comando EmiteLeituraFitaDetalhe.",
                                        "Comando Inexistente.",
                                        "Erro ao obter dados de impressão.",
                                        "Erro ao acessar o arquivo.",
                                        "Erro ao executar comando.Data inválida.",
                                        "Não existe redução executada na data informada.",
                                        "Modelo não permitido.",
                                        "Comando inválido.",
                                        "Biblioteca não foi encontrada.",
                                        "Sem Sinal de CTS.",
                                        "Nome do arquivo inválido",
                                        "Intervalo de data não permitido",
                                        "Caminho de origem não permitido.",
                                        "Caminho de destino não permitido.",
                                        "Erro Desconhecido."};
  std::string texto = "Cod.: " + std::to_string(Resultado) + " - ";
  if (Resultado <= -1 && Resultado >= -17) texto += kTextos[-Resultado - 1];
  return texto;
}

TOrvoECFFiscNET::TBibliotecaFiscNET TOrvoECFFiscNET::BibliotecaDoFabricante() const {
  if (fsMarcaECF == "elgin") return TBibliotecaFiscNET::Elgin;
  // A maker named by any part of "dataregis|termoprinter" ("regis" too).
  if (!fsMarcaECF.empty() && std::string("dataregis|termoprinter").find(fsMarcaECF) != std::string::npos)
    return TBibliotecaFiscNET::DLLG2;
  return TBibliotecaFiscNET::Leitura;
}

void TOrvoECFFiscNET::CarregaFuncaoFiscNET(void*& Campo, const char* Nome, const char* Biblioteca) {
  if (Campo) return;
  // Only from the configured folder (the program's when none is set), never from the system's
  // search path; the file is found there without regard to case.
  std::string pasta = foundation::PastaSemBarra(PathDLL());
  if (pasta.empty()) pasta = foundation::PastaSemBarra(foundation::PastaDoPrograma());
  const std::string caminho = TOrvoBibliotecaCONVECF::AcharSemCaixa(pasta, Biblioteca);
  void* endereco = nullptr;
  void* modulo = nullptr;
  std::string motivo;
  const bool achou = foundation::CarregarFuncaoDeDllComModulo(caminho, Nome, endereco, modulo, &motivo);
  if (modulo) ++fsBibliotecas->referencias[caminho];
  if (!motivo.empty()) GravaLog("   " + motivo);
  if (!achou || !endereco)
    throw EOrvoECFErro(std::string("Erro ao carregar a função:") + Nome + " de: " + Biblioteca);
  Campo = endereco;
}

void TOrvoECFFiscNET::CarregaFuncoesFiscNET(TBibliotecaFiscNET Qual) {
  if (!fsBibliotecas) fsBibliotecas = std::make_shared<BibliotecasFiscNET>();
  BibliotecasFiscNET& b = *fsBibliotecas;
  switch (Qual) {
    case TBibliotecaFiscNET::DLLG2:
      CarregaFuncaoFiscNET(b.xGera_AtoCotepe1704_Periodo_MFD, "Gera_AtoCotepe1704_Periodo_MFD", kDLLG2FiscNET);
      CarregaFuncaoFiscNET(b.xGera_AtoCotepe1704_Periodo_MF, "Gera_AtoCotepe1704_Periodo_MF", kDLLG2FiscNET);
      CarregaFuncaoFiscNET(b.xGera_PAF, "Gera_PAF", kDLLG2FiscNET);
      break;
    case TBibliotecaFiscNET::Elgin:
      CarregaFuncaoFiscNET(b.xElgin_AbrePortaSerial, "Elgin_AbrePortaSerial", kElginFiscNET);
      CarregaFuncaoFiscNET(b.XElgin_FechaPortaSerial, "Elgin_FechaPortaSerial", kElginFiscNET);
      CarregaFuncaoFiscNET(b.xElgin_DownloadMFD, "Elgin_DownloadMFD", kElginFiscNET);
      CarregaFuncaoFiscNET(b.xElgin_FormatoDadosMFD, "Elgin_FormatoDadosMFD", kElginFiscNET);
      CarregaFuncaoFiscNET(b.xElgin_LeMemoriasBinario, "Elgin_LeMemoriasBinario", kElginFiscNET);
      CarregaFuncaoFiscNET(b.xElgin_GeraArquivoATO17Binario, "Elgin_GeraArquivoATO17Binario", kElginFiscNET);
      break;
    case TBibliotecaFiscNET::Leitura:
      CarregaFuncaoFiscNET(b.xDLLReadLeMemorias, "DLLReadLeMemorias", kLeituraFiscNET);
      CarregaFuncaoFiscNET(b.xDLLATO17GeraArquivo, "DLLATO17GeraArquivo", kATO17FiscNET);
      break;
  }
}

void TOrvoECFFiscNET::ComBibliotecaFiscNET(const std::function<void()>& Chamada) {
  TOrvoECFPortaEmprestada porta(*this, [this](bool estavaAtivo) {
    if (estavaAtivo != Ativo()) SetAtivo(estavaAtivo);
  });
  SetAtivo(false);
  Chamada();
  porta.Devolver();
}

void TOrvoECFFiscNET::ComPortaElginFiscNET(const std::string& Porta, const std::string& Pasta,
                                           const std::function<void()>& Chamada) {
  BibliotecasFiscNET& b = *fsBibliotecas;
  const auto abre = FuncaoFiscNET<FnSemArgumentosFiscNET>(b.xElgin_AbrePortaSerial);
  int r = abre();
  if (r == -4 || r == -5) {
    // The library asks for its settings: the port and where its files go.
    rtl::TMemIniFile ini(foundation::PastaComBarra(foundation::PastaDoPrograma()) + "ELGIN.ini");
    ini.WriteString("Sistema", "Porta", Porta);
    ini.WriteString("Sistema", "Path", Pasta);
    ini.WriteString("Sistema", "PathRFD", Pasta);
    ini.WriteString("Sistema", "Gera_RFD_REDZ", "1");
    ini.UpdateFile();
    r = abre();
  }
  if (r != 1) throw EOrvoECFErro("Erro: " + std::to_string(r) + " ao abrir a Porta com:\r\nElgin_AbrePortaSerial()");
  // The library's port is closed before the driver takes its own back, also after a failure.
  std::exception_ptr falha;
  try {
    Chamada();
  } catch (...) {
    falha = std::current_exception();
  }
  FuncaoFiscNET<FnSemArgumentosFiscNET>(b.XElgin_FechaPortaSerial)();
  if (falha) std::rethrow_exception(falha);
}

std::string TOrvoECFFiscNET::PortaDLLFiscNET() const { return Device() ? Device()->Porta() : std::string(); }

std::string TOrvoECFFiscNET::UsuarioDLLFiscNET() {
  const std::string texto = UsuarioAtual();
  int usuario = 1;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), usuario);
  if (erro != std::errc() || fim != texto.data() + texto.size()) usuario = 1;
  return std::to_string(usuario);
}

// ---- The detail-tape mirror ----

void TOrvoECFFiscNET::EspelhoElginFiscNET(const std::string& Arquivo, const char* Tipo, const std::string& Inicial,
                                          const std::string& Final, const std::string& Usuario) {
  CarregaFuncoesFiscNET(TBibliotecaFiscNET::Elgin);
  BibliotecasFiscNET& b = *fsBibliotecas;
  const std::string porta = PortaDLLFiscNET(), pasta = PastaDoArquivoFiscNET(Arquivo);
  const std::string temporario = pasta + ".mfd";
  // An old file would pass for the one the library was asked for.
  ApagaArquivoFiscNET(Arquivo);
  ComBibliotecaFiscNET([&] {
    ComPortaElginFiscNET(porta, pasta, [&] {
      ApagaArquivoFiscNET(temporario);
      ConfereElginFiscNET(FuncaoFiscNET<FnCincoTextosFiscNET>(b.xElgin_DownloadMFD)(
                              temporario.c_str(), Tipo, Inicial.c_str(), Final.c_str(), Usuario.c_str()),
                          "Elgin_DownloadMFD");
      ConfereGeradoFiscNET(temporario, "Elgin_DownloadMFD", "Arquivo: ");
      ConfereElginFiscNET(FuncaoFiscNET<FnSeteTextosFiscNET>(b.xElgin_FormatoDadosMFD)(
                              temporario.c_str(), Arquivo.c_str(), "0", Tipo, Inicial.c_str(), Final.c_str(),
                              Usuario.c_str()),
                          "Elgin_FormatoDadosMFD");
      ConfereGeradoFiscNET(Arquivo, "Elgin_FormatoDadosMFD", "Arquivo: ");
    });
    ApagaArquivoFiscNET(temporario);
  });
}

void TOrvoECFFiscNET::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                     TOrvoECFTipoDocumentoSet Documentos) {
  const std::string arquivo = ArquivoNaPastaCONVECF(PastaDados, NomeArquivo);
  if (BibliotecaDoFabricante() != TBibliotecaFiscNET::Elgin) {
    // The other makers' printers send the detail tape over the serial port.
    TOrvoECF* componente = ComponenteECFDoDriver(this);
    if (!componente) ErroNaoImplementado("EspelhoMFD_DLL");
    componente->LeituraMFDSerial(DataInicial, DataFinal, arquivo, Documentos);
    return;
  }
  // The user is not given for a range of dates.
  EspelhoElginFiscNET(arquivo, "1", DataFiscNET("ddmmyy", DataInicial), DataFiscNET("ddmmyy", DataFinal), "");
}

void TOrvoECFFiscNET::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                     TOrvoECFTipoDocumentoSet Documentos) {
  const std::string arquivo = ArquivoNaPastaCONVECF(PastaDados, NomeArquivo);
  if (BibliotecaDoFabricante() != TBibliotecaFiscNET::Elgin) {
    TOrvoECF* componente = ComponenteECFDoDriver(this);
    if (!componente) ErroNaoImplementado("EspelhoMFD_DLL");
    componente->LeituraMFDSerial(COOInicial, COOFinal, arquivo, Documentos);
    return;
  }
  EspelhoElginFiscNET(arquivo, "2", ContadorDLLFiscNET(COOInicial), ContadorDLLFiscNET(COOFinal),
                      UsuarioDLLFiscNET());
}

// ---- Memory files of the official layout ----

void TOrvoECFFiscNET::ArquivoATO17FiscNET(const std::string& Arquivo, const std::string& Inicial,
                                          const std::string& Final, bool PorDatas, const std::string& TipoArquivo) {
  const TBibliotecaFiscNET qual = BibliotecaDoFabricante();
  CarregaFuncoesFiscNET(qual);
  BibliotecasFiscNET& b = *fsBibliotecas;
  const std::string porta = PortaDLLFiscNET(), pasta = PastaDoArquivoFiscNET(Arquivo), serie = NumSerie();
  ApagaArquivoFiscNET(Arquivo);
  if (qual == TBibliotecaFiscNET::Elgin) {
    const std::string usuario = UsuarioDLLFiscNET(), binario = pasta + "Memoria.tdm";
    ComBibliotecaFiscNET([&] {
      ComPortaElginFiscNET(porta, pasta, [&] {
        ApagaArquivoFiscNET(binario);
        ConfereElginFiscNET(FuncaoFiscNET<FnLeMemoriasElginFiscNET>(b.xElgin_LeMemoriasBinario)(binario.c_str(),
                                                                                               serie.c_str(), 1),
                            "Elgin_LeMemoriasBinario");
        ConfereBinarioElginFiscNET(binario);
        ConfereElginFiscNET(
            FuncaoFiscNET<FnGeraATO17FiscNET>(b.xElgin_GeraArquivoATO17Binario)(
                binario.c_str(), Arquivo.c_str(), Inicial.c_str(), Final.c_str(), PorDatas ? 'D' : 'C',
                usuario.c_str(), TipoArquivo.c_str()),
            "Elgin_GeraArquivoATO17Binario");
      });
    });
    ConfereGeradoFiscNET(Arquivo, "Elgin_GeraArquivoATO17Binario", "Arquivo: ");
    return;
  }
  const std::string binario = pasta + "Orvo.TDM";
  ApagaArquivoFiscNET(binario);
  ComBibliotecaFiscNET([&] {
    ConfereDLLFiscNET(
        FuncaoFiscNET<FnLeMemoriasFiscNET>(b.xDLLReadLeMemorias)(porta.c_str(), binario.c_str(), serie.c_str(), '1'),
        "DLLReadLeMemorias");
    ConfereDLLFiscNET(FuncaoFiscNET<FnGeraATO17FiscNET>(b.xDLLATO17GeraArquivo)(
                          binario.c_str(), Arquivo.c_str(), Inicial.c_str(), Final.c_str(), PorDatas ? 'M' : 'C', "1",
                          TipoArquivo.c_str()),
                      "DLLATO17GeraArquivo");
  });
  ConfereGeradoFiscNET(Arquivo, "DLLATO17GeraArquivo", "Arquivo: ");
}

void TOrvoECFFiscNET::GeraDLLG2FiscNET(void* Funcao, const char* NomeFuncao, const char* Rotulo,
                                       const std::string& Arquivo, const std::string& Inicial,
                                       const std::string& Final) {
  const std::string porta = PortaDLLFiscNET(), modelo = SubModeloECF();
  ApagaArquivoFiscNET(Arquivo);
  ComBibliotecaFiscNET([&] {
    ConfereDLLFiscNET(FuncaoFiscNET<FnCincoTextosFiscNET>(Funcao)(porta.c_str(), modelo.c_str(), Arquivo.c_str(),
                                                                   Inicial.c_str(), Final.c_str()),
                      NomeFuncao);
  });
  ConfereGeradoFiscNET(Arquivo, NomeFuncao, Rotulo);
}

void TOrvoECFFiscNET::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                     TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade) {
  std::string nome = NomeArquivo;
  if (Finalidade == devices::finNFPTDM) {
    // A folder only: the file takes the name the CAT52 rules compose.
    const size_t barra = nome.find_last_of("/\\");
    if (rtl::Trim(barra == std::string::npos ? nome : nome.substr(barra + 1)).empty())
      nome += CompoeNomeArquivoCAT52(RFDID, NumSerie(), DataInicial);
  }
  const std::string arquivo = ArquivoNaPastaCONVECF(PastaDados, nome);
  const std::string tipo = TipoArquivoFiscNET(Finalidade, true);
  if (BibliotecaDoFabricante() == TBibliotecaFiscNET::DLLG2) {
    CarregaFuncoesFiscNET(TBibliotecaFiscNET::DLLG2);
    void* funcao = Finalidade == devices::finMF ? fsBibliotecas->xGera_AtoCotepe1704_Periodo_MF
                                                : fsBibliotecas->xGera_AtoCotepe1704_Periodo_MFD;
    // Both functions' failures are told under the detail-tape one's name.
    GeraDLLG2FiscNET(funcao, "Gera_AtoCotepe1704_Periodo_MFD", "Arquivo: ", arquivo,
                     DataFiscNET("dd/mm/yyyy", DataInicial), DataFiscNET("dd/mm/yyyy", DataFinal));
    return;
  }
  ArquivoATO17FiscNET(arquivo, DataFiscNET("yyyymmdd", DataInicial), DataFiscNET("yyyymmdd", DataFinal), true, tipo);
}

void TOrvoECFFiscNET::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                                     TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade,
                                     devices::TOrvoECFTipoContador) {
  const std::string arquivo = ArquivoNaPastaCONVECF(PastaDados, NomeArquivo);
  const std::string inicial = ContadorDLLFiscNET(ContInicial), final_ = ContadorDLLFiscNET(ContFinal);
  if (BibliotecaDoFabricante() == TBibliotecaFiscNET::DLLG2) {
    CarregaFuncoesFiscNET(TBibliotecaFiscNET::DLLG2);
    GeraDLLG2FiscNET(fsBibliotecas->xGera_PAF, "Gera_PAF", ": ", arquivo, inicial, final_);
    return;
  }
  ArquivoATO17FiscNET(arquivo, inicial, final_, false, TipoArquivoFiscNET(Finalidade, false));
}

// ---- Raw dumps ----

void TOrvoECFFiscNET::BinarioFiscNET(const std::string& NomeArquivo, bool MF, const std::string& Inicial,
                                     const std::string& Final) {
  const TBibliotecaFiscNET qual = BibliotecaDoFabricante();
  CarregaFuncoesFiscNET(qual);
  BibliotecasFiscNET& b = *fsBibliotecas;
  const std::string arquivo = ArquivoNaPastaCONVECF(PastaDados, NomeArquivo);
  const std::string pasta = PastaDoArquivoFiscNET(arquivo);
  const std::string temporario = pasta + (MF ? "OrvoMF.MF" : "OrvoMFD.MFD");
  const std::string porta = PortaDLLFiscNET(), modelo = SubModeloECF(), serie = NumSerie();
  ApagaArquivoFiscNET(temporario);
  ApagaArquivoFiscNET(arquivo);
  std::exception_ptr falha;
  try {
    ComBibliotecaFiscNET([&] {
      switch (qual) {
        case TBibliotecaFiscNET::DLLG2:
          ConfereDLLFiscNET(FuncaoFiscNET<FnCincoTextosFiscNET>(b.xGera_PAF)(
                                porta.c_str(), modelo.c_str(), temporario.c_str(), Inicial.c_str(), Final.c_str()),
                            "Gera_PAF");
          ConfereGeradoFiscNET(temporario, "Gera_PAF", ": ");
          break;
        case TBibliotecaFiscNET::Elgin:
          ComPortaElginFiscNET(porta, pasta, [&] {
            ConfereElginFiscNET(FuncaoFiscNET<FnLeMemoriasElginFiscNET>(b.xElgin_LeMemoriasBinario)(
                                    temporario.c_str(), serie.c_str(), 1),
                                "Elgin_LeMemoriasBinario");
            ConfereBinarioElginFiscNET(temporario);
          });
          break;
        case TBibliotecaFiscNET::Leitura:
          ConfereDLLFiscNET(FuncaoFiscNET<FnLeMemoriasFiscNET>(b.xDLLReadLeMemorias)(
                                porta.c_str(), temporario.c_str(), serie.c_str(), '1'),
                            "DLLReadLeMemorias");
          ConfereGeradoFiscNET(temporario, "DLLReadLeMemorias", "Arquivo: ");
          break;
      }
    });
  } catch (...) {
    falha = std::current_exception();
  }
  // The dump is left in its temporary file and copied to the requested name (never onto itself).
  if (rtl::Utf8UpperCase(temporario) != rtl::Utf8UpperCase(arquivo))
    foundation::CopiarArquivo(temporario, arquivo, true);
  if (falha) std::rethrow_exception(falha);
}

void TOrvoECFFiscNET::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  BinarioFiscNET(NomeArquivo, true, "000001", "999999");
}

void TOrvoECFFiscNET::ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD, const std::string& NomeArquivo,
                                             const std::string& StrInicial, const std::string& StrFinal) {
  BinarioFiscNET(NomeArquivo, false, StrInicial, StrFinal);
}

}  // namespace orvo::ecf
