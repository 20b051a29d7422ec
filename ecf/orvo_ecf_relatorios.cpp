// ecf/orvo_ecf_relatorios.cpp — the fiscal printer component's free-text documents (managerial
// reports and linked receipts, sent whole or in blocks), its formatting tags and code page, the
// readings and fiscal-memory exports, and the DAV printed as a managerial report.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ecf/memo_bobina.h"
#include "ecf/orvo_ecf.h"
#include "ecf/paf/rfd.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

template <class Evento, class... Args>
void DispararEvento(const Evento& evento, Args&&... args) {
  if (evento) evento(std::forward<Args>(args)...);
}

// The value at 2 decimals, ties to the even hundredth.
double DuasCasas(double valor) { return std::nearbyint(valor * 100.0) / 100.0; }

// Blanks and control characters off both ends.
std::string Aparar(const std::string& texto) { return rtl::Trim(texto); }

// The lines of a text broken at LF (a last empty piece is no line).
std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> r;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    const size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) {
      r.push_back(texto.substr(inicio));
      break;
    }
    r.push_back(texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  return r;
}

std::string Booleano(bool valor) { return valor ? "-1" : "0"; }
std::string Data(TDateTime data) { return rtl::DateToStr(data); }

}  // namespace

// ---- Managerial reports and linked receipts ----

void TOrvoECF::RelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias, int32_t Indice) {
  auto trava = Travar();
  SetComandoLOG("RelatorioGerencial( " + Relatorio.Text() + " , " + std::to_string(Vias) + " , " +
                std::to_string(Indice) + " )");
  FECF->RelatorioGerencial(Relatorio, Vias, Indice);
}

void TOrvoECF::CupomVinculado(const std::string& COO, const std::string& CodFormaPagto, double Valor,
                              const rtl::TStringList& Relatorio, int32_t Vias) {
  auto trava = Travar();
  Valor = DuasCasas(Valor);
  const std::string fpg = Aparar(CodFormaPagto);
  SetComandoLOG("CupomVinculado( " + COO + " , " + fpg + " , " + rtl::FloatToStr(Valor) + " , " + Relatorio.Text() +
                " , " + std::to_string(Vias) + " )");
  FECF->CupomVinculado(COO, fpg, "", Valor, Relatorio, Vias);
}

void TOrvoECF::CupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                              const std::string& CodComprovanteNaoFiscal, double Valor,
                              const rtl::TStringList& Relatorio, int32_t Vias) {
  auto trava = Travar();
  Valor = DuasCasas(Valor);
  const std::string fpg = Aparar(CodFormaPagto);
  SetComandoLOG("CupomVinculado( " + COO + " , " + fpg + " , " + CodComprovanteNaoFiscal + " , " +
                rtl::FloatToStr(Valor) + " , " + Relatorio.Text() + " , " + std::to_string(Vias) + " )");
  FECF->CupomVinculado(COO, fpg, CodComprovanteNaoFiscal, Valor, Relatorio, Vias);
}

void TOrvoECF::AbreRelatorioGerencial(int32_t Indice) {
  auto trava = Travar();
  SetComandoLOG("AbreRelatorioGerencial");
  if (RFDAtivo()) FRFD->VerificaParametros();
  RecarregarAAC();
  FNumSerieCache.clear();
  DoVerificaValorGT();
  FIndiceGerencial = Indice;
  DispararEvento(OnAntesAbreRelatorioGerencial, Indice);
  try {
    FECF->AbreRelatorioGerencial(Indice);
  } catch (const std::exception&) {
    bool tratado = false;
    if (OnErrorAbreRelatorioGerencial) OnErrorAbreRelatorioGerencial(tratado, Indice);
    if (!tratado) throw;
  }
  if (FMemo->EmUso()) {
    FMemo->Operacao = "abrerelatoriogerencial";
    FMemo->IniciaDocumento();
    FMemo->Titulo("RELATORIO GERENCIAL");
  }
  if (RFDAtivo()) FRFD->Documento("RG");
  DispararEvento(OnDepoisAbreRelatorioGerencial, Indice);
}

void TOrvoECF::EnviarBlocoRelatorio(const std::string& Bloco, int32_t IndiceBMP) {
  const std::string rotulo = "LinhaRelatorioGerencial( \"" + Bloco + "\", " + std::to_string(IndiceBMP) + " )";
  SetComandoLOG(rotulo);
  std::string mensagem;
  try {
    FECF->LinhaRelatorioGerencial(Bloco, IndiceBMP);
    return;
  } catch (const std::exception& e) {
    mensagem = e.what();
  }
  // The printer may have closed the report by itself (a time-out on its side): reopened with the
  // last index, the block goes once more; a second refusal is the caller's.
  const int32_t tempo = TimeOut();
  rtl::ScopeExit restaurar([&]() noexcept {
    try {
      SetTimeOut(tempo);
    } catch (...) {
      // The device refuses no time-out it had a moment ago.
    }
  });
  SetTimeOut(std::max(tempo, 5));
  bool livre = false;
  try {
    livre = Estado() == devices::estLivre;
  } catch (const std::exception&) {
    livre = false;
  }
  if (!livre) throw EOrvoECFErro(foundation::FiltrarPelaPaginaAnsi(mensagem));
  AbreRelatorioGerencial(FIndiceGerencial);
  SetComandoLOG(rotulo);
  FECF->LinhaRelatorioGerencial(Bloco, IndiceBMP);
}

void TOrvoECF::MemoLinhasRelatorio(const std::string& operacao, const std::string& Linha) {
  if (!FMemo->EmUso()) return;
  FMemo->Operacao = operacao;
  FMemo->AdicionaLinhas(foundation::FatiarEmLinhas(Linha, FMemo->Colunas));
}

void TOrvoECF::LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP) {
  auto trava = Travar();
  const int32_t max_linhas = FECF->MaxLinhasBuffer;
  if (max_linhas <= 0) {
    SetComandoLOG("LinhaRelatorioGerencial( \"" + Linha + "\", " + std::to_string(IndiceBMP) + " )");
    FECF->LinhaRelatorioGerencial(DecodificarTagsFormatacao(Linha, true), IndiceBMP);
  } else {
    std::string texto = foundation::FatiarEmLinhas(DecodificarTagsFormatacao(Linha, true), Colunas());
    while (!texto.empty()) {
      int p = foundation::PosicaoDaOcorrencia("\n", texto, max_linhas);
      if (p == 0) p = static_cast<int>(texto.size());
      const std::string bloco = texto.substr(0, static_cast<size_t>(p));
      texto.erase(0, static_cast<size_t>(p));
      if (!bloco.empty()) EnviarBlocoRelatorio(bloco, IndiceBMP);
    }
  }
  MemoLinhasRelatorio("linharelatoriogerencial", Linha);
}

void TOrvoECF::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, double Valor) {
  auto trava = Travar();
  Valor = DuasCasas(Valor);
  const std::string fpg = Aparar(CodFormaPagto);
  SetComandoLOG("AbreCupomVinculado( " + COO + " , " + fpg + " , " + rtl::FloatToStr(Valor) + " )");
  RecarregarAAC();
  FNumSerieCache.clear();
  DoVerificaValorGT();
  DispararEvento(OnAntesAbreCupomVinculado);
  ChamarDriver(OnErrorAbreCupomVinculado, [&] { FECF->AbreCupomVinculado(COO, fpg, "", Valor); });
  if (FMemo->EmUso()) {
    FMemo->Operacao = "abrecupomvinculado";
    FMemo->IniciaDocumento();
    FMemo->Titulo("CUPOM VINCULADO");
  }
  if (RFDAtivo()) FRFD->Documento("CC");
  DispararEvento(OnDepoisAbreCupomVinculado);
}

void TOrvoECF::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                  const std::string& CodComprovanteNaoFiscal, double Valor) {
  auto trava = Travar();
  Valor = DuasCasas(Valor);
  const std::string fpg = Aparar(CodFormaPagto), cnf = Aparar(CodComprovanteNaoFiscal);
  SetComandoLOG("AbreCupomVinculado( " + COO + " , " + fpg + " , " + cnf + " , " + rtl::FloatToStr(Valor) + " )");
  FECF->AbreCupomVinculado(COO, fpg, cnf, Valor);
  if (FMemo->EmUso()) {
    FMemo->Operacao = "abrecupomvinculado";
    FMemo->IniciaDocumento();
    FMemo->Titulo("CUPOM VINCULADO");
  }
  if (RFDAtivo()) FRFD->Documento("CC");
}

void TOrvoECF::EnviarBlocoVinculado(const std::string& Bloco) {
  SetComandoLOG("LinhaCupomVinculado( " + Bloco + " )");
  FECF->LinhaCupomVinculado(Bloco);
}

void TOrvoECF::LinhaCupomVinculado(const std::string& Linha) {
  auto trava = Travar();
  const int32_t max_linhas = FECF->MaxLinhasBuffer;
  if (max_linhas <= 0) {
    SetComandoLOG("LinhaCupomVinculado( " + Linha + " )");
    FECF->LinhaCupomVinculado(DecodificarTagsFormatacao(Linha, true));
  } else {
    const std::vector<std::string> linhas =
        Linhas(foundation::FatiarEmLinhas(DecodificarTagsFormatacao(Linha, true), Colunas()));
    std::string bloco;
    for (size_t i = 0; i < linhas.size(); ++i) {
      bloco += linhas[i] + "\r\n";
      if (i % static_cast<size_t>(max_linhas) == 0) {
        EnviarBlocoVinculado(bloco);
        bloco.clear();
      }
    }
    if (!bloco.empty()) EnviarBlocoVinculado(bloco);
  }
  MemoLinhasRelatorio("linhacupomvinculado", Linha);
}

void TOrvoECF::SegundaViaVinculado() {
  auto trava = Travar();
  SetComandoLOG("SegundaViaVinculado()");
  FECF->SegundaViaVinculado();
}

void TOrvoECF::ReimpressaoVinculado() {
  auto trava = Travar();
  SetComandoLOG("ReimpressaoVinculado()");
  FECF->ReimpressaoVinculado();
}

void TOrvoECF::FechaRelatorio() {
  auto trava = Travar();
  SetComandoLOG("FechaRelatorio");
  TOrvoECFEstado anterior = devices::estDesconhecido;
  if (FMemo->EmUso()) anterior = Estado();
  DispararEvento(OnAntesFechaRelatorio);
  ChamarDriver(OnErrorFechaRelatorio, [&] { FECF->FechaRelatorio(); });
  if (FMemo->EmUso() && Estado() != anterior) {
    FMemo->Operacao = "fecharelatorio";
    FMemo->AdicionaLinhas(FMemo->Rodape);
  }
  DispararEvento(OnDepoisFechaRelatorio);
}

// ---- Formatting tags and the printer's code page ----

std::string TOrvoECF::DecodificarTagsFormatacao(const std::string& AString, bool CodificarPaginaDeCodigo) {
  const std::string texto = CodificarPaginaDeCodigo ? CodificarPaginaDeCodigoECF(AString) : AString;
  return FTagProcessor.DecodificarTagsFormatacao(texto);
}

std::string TOrvoECF::TraduzirTag(const std::string& ATag) {
  std::string traduzida = FECF->IgnorarTagsFormatacao ? "" : FECF->TraduzirTag(ATag);
  if (!traduzida.empty()) return traduzida;
  const int32_t colunas = std::max(Colunas(), 0);
  if (ATag == "</linha_simples>") return std::string(static_cast<size_t>(colunas), '-');
  if (ATag == "</linha_dupla>") return std::string(static_cast<size_t>(colunas), '=');
  if (ATag == "</pular_linhas>") return std::string(static_cast<size_t>(std::max(FECF->LinhasEntreCupons, 0)), '\n');
  return "";
}

std::string TOrvoECF::TraduzirTagBloco(const std::string& ATag, const std::string& ConteudoBloco) {
  const std::string traduzido =
      FECF->IgnorarTagsFormatacao ? ConteudoBloco : FECF->TraduzirTagBloco(ATag, ConteudoBloco);
  if (traduzido != ConteudoBloco) return traduzido;
  const int32_t colunas = Colunas();
  if (ATag == "<ad>") return foundation::CompletarAEsquerda(ConteudoBloco, colunas);
  if (ATag == "<ae>") return foundation::CompletarADireita(ConteudoBloco, colunas);
  if (ATag == "<ce>") return foundation::CompletarAoCentro(ConteudoBloco, colunas);
  return ConteudoBloco;
}

std::string TOrvoECF::CodificarPaginaDeCodigoECF(const std::string& ATexto) {
  return FECF->CodificarPaginaDeCodigoECF(ATexto);
}

std::string TOrvoECF::DecodificarPaginaDeCodigoECF(const std::string& ATexto) {
  return FECF->DecodificarPaginaDeCodigoECF(ATexto);
}

bool TOrvoECF::DecodificaTexto(char Operacao, const std::string& Texto, std::string& Resposta) {
  auto trava = Travar();
  SetComandoLOG("DecodificaTexto");
  return FECF->DecodificaTexto(Operacao, Texto, Resposta);
}

// ---- Readings ----

void TOrvoECF::MemoLeitura(const std::string& operacao, const std::string& titulo) {
  if (!FMemo->EmUso()) return;
  FMemo->Operacao = operacao;
  FMemo->IniciaDocumento();
  FMemo->Titulo(titulo);
  FMemo->AdicionaLinhas(FMemo->Rodape);
}

void TOrvoECF::LeituraX() {
  auto trava = Travar();
  if (RFDAtivo()) FRFD->VerificaParametros();
  SetComandoLOG("LeituraX");
  DispararEvento(OnAntesLeituraX);
  ChamarDriver(OnErrorLeituraX, [&] { FECF->LeituraX(); });
  MemoLeitura("leiturax", "LEITURA X");
  if (RFDAtivo()) {
    // The caller still sees the X reading's reply after the record file's own work.
    const std::string resposta = FECF->RespostaComando;
    FRFD->Documento("LX");
    FECF->RespostaComando = resposta;
  }
  DispararEvento(OnDepoisLeituraX);
}

void TOrvoECF::DecodificarLinhas(rtl::TStringList& Linhas) {
  Linhas.SetText(DecodificarPaginaDeCodigoECF(Linhas.Text()));
}

void TOrvoECF::LeituraXSerial(rtl::TStringList& Linhas) {
  auto trava = Travar();
  SetComandoLOG("LeituraXSerial( Linhas )");
  FECF->LeituraXSerial(Linhas);
  DecodificarLinhas(Linhas);
}

void TOrvoECF::LerParaArquivo(const std::string& rotulo, const std::string& NomeArquivo,
                              const std::function<void(rtl::TStringList&)>& ler) {
  auto trava = Travar();
  SetComandoLOG(rotulo);
  rtl::TStringList linhas;
  ler(linhas);
  linhas.SaveToFile(NomeArquivo);
}

void TOrvoECF::LeituraXSerial(const std::string& NomeArquivo) {
  LerParaArquivo("LeituraXSerial( " + NomeArquivo + " )", NomeArquivo,
                 [&](rtl::TStringList& linhas) { LeituraXSerial(linhas); });
}

void TOrvoECF::ReducaoZ(TDateTime DataHora) {
  auto trava = Travar();
  const std::string rotulo = "ReducaoZ( " + rtl::DateTimeToStr(DataHora) + " )";
  SetComandoLOG(rotulo);
  const TOrvoECFEstado anterior = Estado();
  SetComandoLOG(rotulo);
  bool reduziu = false;
  {
    // The memo block is written when the printer's state moved, also when the reduction raised.
    rtl::ScopeExit memo([&]() noexcept {
      try {
        if (Estado() != anterior) MemoLeitura("reducaoz", "REDUCAO Z");
      } catch (...) {
        // The reduction's own error, if any, is the one the caller sees.
      }
    });
    // The record file's day closes with the reduction: its parameters are checked and the
    // reduction's data taken before the printer reduces.
    std::string dadosZ;
    if (RFDAtivo()) {
      FRFD->VerificaParametros();
      dadosZ = MontaDadosReducaoZ();
    }
    DispararEvento(OnAntesReducaoZ);
    ChamarDriver(OnErrorReducaoZ, [&] { FECF->ReducaoZ(DataHora); });
    reduziu = true;
    if (RFDAtivo()) FRFD->ReducaoZ(dadosZ);
  }
  if (reduziu) DispararEvento(OnDepoisReducaoZ);
}

void TOrvoECF::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  auto trava = Travar();
  SetComandoLOG("LeituraMemoriaFiscal( " + std::to_string(ReducaoInicial) + " , " + std::to_string(ReducaoFinal) +
                " ," + Booleano(Simplificada) + " )");
  if (RFDAtivo()) FRFD->VerificaParametros();
  FECF->LeituraMemoriaFiscal(ReducaoInicial, ReducaoFinal, Simplificada);
  if (RFDAtivo()) FRFD->Documento("MF");
}

void TOrvoECF::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  auto trava = Travar();
  SetComandoLOG("LeituraMemoriaFiscal( " + Data(DataInicial) + " , " + Data(DataFinal) + " ," +
                Booleano(Simplificada) + " )");
  if (RFDAtivo()) FRFD->VerificaParametros();
  FECF->LeituraMemoriaFiscal(DataInicial, DataFinal, Simplificada);
  if (RFDAtivo()) FRFD->Documento("MF");
}

void TOrvoECF::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                          bool Simplificada) {
  auto trava = Travar();
  Rotular("LeituraMemoriaFiscalSerial( " + std::to_string(ReducaoInicial) + " , " + std::to_string(ReducaoFinal) +
              " , Linhas ," + Booleano(Simplificada) + " )",
          false);
  FECF->LeituraMemoriaFiscalSerial(ReducaoInicial, ReducaoFinal, Linhas, Simplificada);
  DecodificarLinhas(Linhas);
}

void TOrvoECF::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                          bool Simplificada) {
  auto trava = Travar();
  Rotular("LeituraMemoriaFiscalSerial( " + Data(DataInicial) + " , " + Data(DataFinal) + " , Linhas ," +
              Booleano(Simplificada) + " )",
          false);
  FECF->LeituraMemoriaFiscalSerial(DataInicial, DataFinal, Linhas, Simplificada);
  DecodificarLinhas(Linhas);
}

void TOrvoECF::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                          const std::string& NomeArquivo, bool Simplificada) {
  LerParaArquivo("LeituraMemoriaFiscalSerial( " + std::to_string(ReducaoInicial) + " , " +
                     std::to_string(ReducaoFinal) + " , " + NomeArquivo + " ," + Booleano(Simplificada) + " )",
                 NomeArquivo, [&](rtl::TStringList& linhas) {
                   LeituraMemoriaFiscalSerial(ReducaoInicial, ReducaoFinal, linhas, Simplificada);
                 });
}

void TOrvoECF::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                          bool Simplificada) {
  LerParaArquivo("LeituraMemoriaFiscalSerial( " + Data(DataInicial) + " , " + Data(DataFinal) + " , " + NomeArquivo +
                     " ," + Booleano(Simplificada) + " )",
                 NomeArquivo, [&](rtl::TStringList& linhas) {
                   LeituraMemoriaFiscalSerial(DataInicial, DataFinal, linhas, Simplificada);
                 });
}

void TOrvoECF::TestaSeE_MFD() {
  if (!FECF->MFD) throw EOrvoECFErro("ECF " + ModeloStr() + " não é MFD");
}

void TOrvoECF::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                TOrvoECFTipoDocumentoSet Documentos) {
  auto trava = Travar();
  TestaSeE_MFD();
  Rotular("LeituraMFDSerial( " + Data(DataInicial) + " , " + Data(DataFinal) + " , Linhas) ", false);
  FECF->LeituraMFDSerial(DataInicial, DataFinal, Linhas, Documentos);
  DecodificarLinhas(Linhas);
}

void TOrvoECF::LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                                TOrvoECFTipoDocumentoSet Documentos) {
  auto trava = Travar();
  TestaSeE_MFD();
  Rotular("LeituraMFDSerial( " + std::to_string(COOInicial) + " , " + std::to_string(COOFinal) + " , Linhas) ",
          false);
  FECF->LeituraMFDSerial(COOInicial, COOFinal, Linhas, Documentos);
  DecodificarLinhas(Linhas);
}

void TOrvoECF::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                TOrvoECFTipoDocumentoSet Documentos) {
  TestaSeE_MFD();
  LerParaArquivo("LeituraMFDSerial( " + Data(DataInicial) + " , " + Data(DataFinal) + " , " + NomeArquivo + " ) ",
                 NomeArquivo,
                 [&](rtl::TStringList& linhas) { LeituraMFDSerial(DataInicial, DataFinal, linhas, Documentos); });
}

void TOrvoECF::LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                TOrvoECFTipoDocumentoSet Documentos) {
  TestaSeE_MFD();
  LerParaArquivo("LeituraMFDSerial( " + std::to_string(COOInicial) + " , " + std::to_string(COOFinal) + " , " +
                     NomeArquivo + " ) ",
                 NomeArquivo, [&](rtl::TStringList& linhas) { LeituraMFDSerial(COOInicial, COOFinal, linhas, Documentos); });
}

void TOrvoECF::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos) {
  auto trava = Travar();
  TestaSeE_MFD();
  SetComandoLOG("EspelhoMFD_DLL( " + Data(DataInicial) + " , " + Data(DataFinal) + " , " + NomeArquivo + " ) ");
  FECF->EspelhoMFD_DLL(DataInicial, DataFinal, NomeArquivo, Documentos);
}

void TOrvoECF::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos) {
  auto trava = Travar();
  TestaSeE_MFD();
  SetComandoLOG("EspelhoMFD_DLL( " + std::to_string(COOInicial) + " , " + std::to_string(COOFinal) + " , " +
                NomeArquivo + " ) ");
  FECF->EspelhoMFD_DLL(COOInicial, COOFinal, NomeArquivo, Documentos);
}

void TOrvoECF::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade) {
  auto trava = Travar();
  TestaSeE_MFD();
  SetComandoLOG("ArquivoMFD_DLL( " + Data(DataInicial) + " , " + Data(DataFinal) + " , " + NomeArquivo + " ) ");
  FECF->ArquivoMFD_DLL(DataInicial, DataFinal, NomeArquivo, Documentos, Finalidade);
}

void TOrvoECF::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade,
                              devices::TOrvoECFTipoContador TipoContador) {
  auto trava = Travar();
  TestaSeE_MFD();
  SetComandoLOG("ArquivoMFD_DLL( " + std::to_string(ContInicial) + " , " + std::to_string(ContFinal) + " , " +
                NomeArquivo + " ) ");
  FECF->ArquivoMFD_DLL(ContInicial, ContFinal, NomeArquivo, Documentos, Finalidade, TipoContador);
}

void TOrvoECF::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  auto trava = Travar();
  TestaSeE_MFD();
  SetComandoLOG("ArquivoMF_Binario_DLL( " + NomeArquivo + " ) ");
  FECF->ArquivoMF_Binario_DLL(NomeArquivo);
}

void TOrvoECF::ArquivoMFD_Binario_DLL(const std::string& NomeArquivo) {
  auto trava = Travar();
  TestaSeE_MFD();
  SetComandoLOG("ArquivoMFD_Binario_DLL( " + NomeArquivo + " ) ");
  FECF->ArquivoMFD_Binario_DLL(devices::tdmfdTotal, NomeArquivo, "", "");
}

void TOrvoECF::ArquivoMFD_Binario_DLL(const std::string& NomeArquivo, TDateTime DataInicial, TDateTime DataFinal) {
  auto trava = Travar();
  TestaSeE_MFD();
  const std::string inicio = rtl::FormatDateTime("ddmmyyyy", DataInicial),
                    fim = rtl::FormatDateTime("ddmmyyyy", DataFinal);
  SetComandoLOG("ArquivoMFD_Binario_DLL( " + NomeArquivo + ", " + inicio + ", " + fim + " ) ");
  FECF->ArquivoMFD_Binario_DLL(devices::tdmfdData, NomeArquivo, inicio, fim);
}

void TOrvoECF::ArquivoMFD_Binario_DLL(const std::string& NomeArquivo, int32_t COOInicial, int32_t COOFinal) {
  auto trava = Travar();
  TestaSeE_MFD();
  const std::string inicio = foundation::InteiroComZeros(COOInicial, 6),
                    fim = foundation::InteiroComZeros(COOFinal, 6);
  SetComandoLOG("ArquivoMFD_Binario_DLL( " + NomeArquivo + ", " + inicio + ", " + fim + " ) ");
  FECF->ArquivoMFD_Binario_DLL(devices::tdmfdCOO, NomeArquivo, inicio, fim);
}

namespace {
// The dump must exist; with Assinar its signature goes to the ".TXT" beside it.
void ConcluirDump(const std::string& rotulo, const std::string& caminho, bool Assinar,
                  const std::function<std::string(const std::string&)>& calcular) {
  if (!std::filesystem::exists(caminho))
    throw EOrvoECFErro(rotulo + ": \"" + caminho + "\" não foi gerado");
  if (!Assinar) return;
  if (!calcular) throw EOrvoECFErro("Assinatura EAD não configurada: " + rotulo + " não assinado");
  const std::string ead = calcular(caminho);
  std::filesystem::path txt(caminho);
  txt.replace_extension(".TXT");
  foundation::SobrescreverArquivo(txt.string(), "EAD" + ead + "\r\n", false);
}
}  // namespace

void TOrvoECF::PafMF_ArqMF_Binario(const std::string& APathArquivo, bool Assinar) {
  auto trava = Travar();
  if (!FAtivo) throw EOrvoECFNaoInicializado("Componente OrvoECF não está Ativo");
  ArquivoMF_Binario_DLL(APathArquivo);
  ConcluirDump("Arquivo MF", APathArquivo, Assinar, OnCalcularEADArquivo);
}

void TOrvoECF::PafMF_ArqMFD_Binario(const std::string& APathArquivo, TDateTime DataInicial, TDateTime DataFinal,
                                    bool Assinar) {
  auto trava = Travar();
  if (!FAtivo) throw EOrvoECFNaoInicializado("Componente OrvoECF não está Ativo");
  if (DataInicial == 0 || DataFinal == 0)
    ArquivoMFD_Binario_DLL(APathArquivo);
  else
    ArquivoMFD_Binario_DLL(APathArquivo, DataInicial, DataFinal);
  ConcluirDump("Arquivo MFD", APathArquivo, Assinar, OnCalcularEADArquivo);
}

// ---- The files the PAF-ECF rules name ----

void TOrvoECF::PafMF_LMFC_Espelho(int32_t CRZInicial, int32_t CRZFinal, const std::string& PathArquivo) {
  LeituraMemoriaFiscalSerial(CRZInicial, CRZFinal, PathArquivo, false);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_LMFC_Espelho(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo) {
  LeituraMemoriaFiscalSerial(DataInicial, DataFinal, PathArquivo, false);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_LMFS_Espelho(int32_t CRZInicial, int32_t CRZFinal, const std::string& PathArquivo) {
  LeituraMemoriaFiscalSerial(CRZInicial, CRZFinal, PathArquivo, true);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_LMFS_Espelho(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo) {
  LeituraMemoriaFiscalSerial(DataInicial, DataFinal, PathArquivo, true);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_LMFC_Cotepe1704(int32_t CRZInicial, int32_t CRZFinal, const std::string& PathArquivo) {
  ArquivoMFD_DLL(CRZInicial, CRZFinal, PathArquivo, {devices::docTodos}, devices::finMF, devices::tpcCRZ);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_LMFC_Cotepe1704(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo) {
  ArquivoMFD_DLL(DataInicial, DataFinal, PathArquivo, {devices::docTodos}, devices::finMF);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_MFD_Espelho(int32_t COOInicial, int32_t COOFinal, const std::string& PathArquivo) {
  EspelhoMFD_DLL(COOInicial, COOFinal, PathArquivo, {devices::docTodos});
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_MFD_Espelho(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo) {
  EspelhoMFD_DLL(DataInicial, DataFinal, PathArquivo, {devices::docTodos});
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_MFD_Cotepe1704(int32_t COOInicial, int32_t COOFinal, const std::string& PathArquivo) {
  ArquivoMFD_DLL(COOInicial, COOFinal, PathArquivo, {devices::docTodos}, devices::finMFD, devices::tpcCOO);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_MFD_Cotepe1704(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo) {
  ArquivoMFD_DLL(DataInicial, DataFinal, PathArquivo, {devices::docTodos}, devices::finMFD);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::GerarNotaGaucha(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo) {
  ArquivoMFD_DLL(DataInicial, DataFinal, PathArquivo, {devices::docTodos}, devices::finTDM);
  AssinaArquivoComEAD(PathArquivo);
}

void TOrvoECF::PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos) {
  auto trava = Travar();
  std::string pasta = DirArquivos;
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  FECF->PafMF_GerarCAT52(DataInicial, DataFinal, pasta, "");
}

// ---- DAV printed as a managerial report ----

namespace {
// The lines joined with CR LF, one after the last.
std::string Juntar(const std::vector<std::string>& linhas) {
  std::string r;
  for (const std::string& l : linhas) r += l + "\r\n";
  return r;
}
std::string PrimeirosDoRelatorio(const std::string& texto, int n) { return rtl::Utf8Copy(texto, 1, n); }
std::string Numero(const char* mascara, double valor) { return rtl::Format(mascara, {valor}); }
constexpr const char* kMsgAbraODAV = "Efetue a abertura do DAV antes de continuar.";
}  // namespace

void TOrvoECF::DAV_Abrir(TDateTime AEmissao, const std::string& ADescrDocumento, const std::string& ANumero,
                         const std::string& ASituacao, const std::string& AVendedor, const std::string& AObservacao,
                         const std::string& ACNPJCPF, const std::string& ANomeCliente, const std::string& AEndereco,
                         const std::string& ANumFabricacao, const std::string& AMarca, const std::string& AModelo,
                         const std::string& AAno, const std::string& APlaca, const std::string& ARenavam,
                         int32_t AIndice) {
  auto trava = Travar();
  FDAVItemCount = 0;
  FDAVTotal = 0;
  std::vector<std::string> l = {"</linha_simples>",
                                "<ce>DOCUMENTO AUXILIAR DE VENDA</ce>",
                                "</linha_simples>",
                                "<ce>" + ADescrDocumento + " N." + ANumero + "</ce>",
                                "</linha_simples>",
                                "<ce>NÃO É DOCUMENTO FISCAL</ce>",
                                "<ce>NÃO COMPROVA PAGAMENTO</ce>",
                                "<ce>NÃO É VÁLIDO COMO RECIBO E COMO</ce>",
                                "<ce>GARANTIA DE MERCADORIA</ce>",
                                "</linha_simples>",
                                "Emissao.: " + rtl::FormatDateTime("dd/mm/yyyy hh:mm", AEmissao)};
  if (!AVendedor.empty()) l.push_back("Vendedor: " + PrimeirosDoRelatorio(AVendedor, 38));
  if (!ASituacao.empty()) l.push_back("Situacao: " + PrimeirosDoRelatorio(ASituacao, 38));
  if (!AObservacao.empty()) l.push_back(AObservacao);
  l.insert(l.end(), {"", "IDENTIFICACAO DO DESTINATÁRIO", "</linha_simples>", "CNPJ/CPF: " + ACNPJCPF,
                     "Nome: " + ANomeCliente, "Endereço: " + AEndereco});
  if (!ANumFabricacao.empty())
    l.insert(l.end(), {"", "OBJETO DE CONSERTO", "</linha_simples>", "Núm. Fabricação:", ANumFabricacao});
  const std::pair<const char*, const std::string*> veiculo[] = {
      {"Marca: ", &AMarca}, {"Modelo: ", &AModelo}, {"Ano: ", &AAno}, {"Placa: ", &APlaca}, {"Renavam: ", &ARenavam}};
  if (std::any_of(std::begin(veiculo), std::end(veiculo), [](const auto& v) { return !v.second->empty(); })) {
    l.insert(l.end(), {"", "VEÍCULO", "</linha_simples>"});
    for (const auto& [rotulo, valor] : veiculo)
      if (!valor->empty()) l.push_back(rotulo + PrimeirosDoRelatorio(*valor, 38));
  }
  l.insert(l.end(), {"", "</linha_simples>", "CODIGO DESCRICAO QTD UN VL.UNIT VL.DESC VL.TOTAL", "</linha_simples>"});
  AbreRelatorioGerencial(AIndice);
  LinhaRelatorioGerencial(Juntar(l), 0);
}

void TOrvoECF::DAV_RegistrarItem(const std::string& ACodigo, const std::string& ADescricao, const std::string& AUnid,
                                 double AQuantidade, double AVlrUnitario, double AVlrDesconto, double AVlrAcrescimo,
                                 bool ACancelado) {
  auto trava = Travar();
  if (Estado() != devices::estRelatorio) throw EOrvoECFErro(kMsgAbraODAV);
  const int32_t n = ++FDAVItemCount;
  const double valor = AVlrUnitario * AQuantidade + AVlrAcrescimo - AVlrDesconto;
  if (!ACancelado) FDAVTotal += valor;
  const std::string item = foundation::InteiroComZeros(n, 3);
  const std::string qtd = AQuantidade - std::trunc(AQuantidade) > 0
                              ? Numero("%11.3f", AQuantidade)
                              : foundation::CompletarAEsquerda(std::to_string(static_cast<int64_t>(AQuantidade)), 11);
  std::vector<std::string> l = {
      item + " " + foundation::CompletarADireita(ACodigo, 14) + " " + ADescricao,
      qtd + " " + foundation::CompletarADireita(AUnid, 3) + Numero("R$ %10.2f", AVlrUnitario) +
          Numero("R$ %11.2f", valor) + (ACancelado ? " Cancelado" : "")};
  if (AVlrDesconto > 0) l.push_back("desconto item " + item + ": " + Numero("R$ %.2f", AVlrDesconto));
  if (AVlrAcrescimo > 0) l.push_back("acréscimo item " + item + ": " + Numero("R$ %.2f", AVlrAcrescimo));
  LinhaRelatorioGerencial(Juntar(l), 0);
}

void TOrvoECF::DAV_Fechar(const std::string& AObservacao, double AVlrDesconto, double AVlrAcrescimo) {
  auto trava = Travar();
  if (Estado() != devices::estRelatorio) throw EOrvoECFErro(kMsgAbraODAV);
  std::vector<std::string> l;
  if (!rtl::Trim(AObservacao).empty()) l.insert(l.end(), {"", AObservacao});
  const std::string itens =
      foundation::CompletarADireita(std::to_string(FDAVItemCount) + (FDAVItemCount == 1 ? " item" : " itens"), 12);
  l.push_back("</linha_simples>");
  l.push_back(itens + foundation::CompletarAEsquerda("Valor Total: " + Numero("R$ %11.2f", FDAVTotal), 36));
  if (AVlrDesconto > 0)
    l.push_back(foundation::CompletarAEsquerda("Total Desc.: " + Numero("R$ %11.2f", AVlrDesconto), 48));
  if (AVlrAcrescimo > 0)
    l.push_back(foundation::CompletarAEsquerda("Total Acre.: " + Numero("R$ %11.2f", AVlrAcrescimo), 48));
  l.insert(l.end(), {"", "", "</linha_dupla>", "<ce>É VEDADA A AUTENTICAÇÃO DESTE DOCUMENTO</ce>", "</linha_dupla>",
                     "", ""});
  LinhaRelatorioGerencial(Juntar(l), 0);
  FechaRelatorio();
  FDAVItemCount = 0;
  FDAVTotal = 0;
}

}  // namespace orvo::ecf
