// ecf/fiscnet/orvo_ecf_fiscnet_leituras.cpp — the FiscNET readings: X reading, reduction Z,
// fiscal-memory and detail-tape readings printed or read back over the line, the cleaning of
// texts read back, and the small device operations.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "foundation/util_strings.h"

namespace orvo::ecf {

namespace {

void PausaLeituraFiscNET(int ms) { PausaDoECF(ms); }

// No reading the printer keeps is this long: a printer that is still sending text past it is not
// ending its reading, and the read-back stops instead of waiting on it for ever.
constexpr size_t kMaximoTextoLidoFiscNET = 4 * 1024 * 1024;

int32_t DiasFiscNET(TDateTime DataInicial, TDateTime DataFinal) {
  return static_cast<int32_t>(std::floor(std::fabs(DataFinal - DataInicial)));
}

}  // namespace

std::string TOrvoECFFiscNET::CodigosDocumentos(TOrvoECFTipoDocumentoSet Documentos) {
  if (Documentos.Contains(devices::docTodos)) return {};
  std::vector<int> codigos;
  const struct {
    TOrvoECFTipoDocumento tipo;
    std::vector<int> codigos;
  } tabela[] = {
      {devices::docLX, {1}},         {devices::docRZ, {2}},          {devices::docCF, {3}},
      {devices::docCNF, {4, 5, 6}},  {devices::docCFCancelamento, {7, 8}}, {devices::docCNFCancelamento, {9}},
      {devices::docCupomAdicional, {10}}, {devices::docLMF, {11}},   {devices::docCCD, {12, 13, 14}},
      {devices::docRG, {15}},        {devices::docEstornoPagto, {16}}, {devices::docEstornoCCD, {17}},
  };
  for (const auto& t : tabela)
    if (Documentos.Contains(t.tipo)) codigos.insert(codigos.end(), t.codigos.begin(), t.codigos.end());
  if (!Documentos.Contains(devices::docCNF)) {
    if (Documentos.Contains(devices::docSuprimento)) codigos.push_back(5);
    if (Documentos.Contains(devices::docSangria)) codigos.push_back(6);
  }
  std::sort(codigos.begin(), codigos.end());
  std::string r;
  for (int c : codigos) r += (r.empty() ? "" : ",") + std::to_string(c);
  return r;
}

std::string TOrvoECFFiscNET::LimparTextoLido(const std::string& Texto) {
  int32_t largura = Colunas;
  const size_t traco = Texto.find(std::string(40, '-'));
  if (traco != std::string::npos) {
    const size_t fim = Texto.find_first_not_of('-', traco);
    largura = static_cast<int32_t>((fim == std::string::npos ? Texto.size() : fim) - traco);
  }
  const std::vector<std::string> sequencias(fsComandosImpressao.begin(), fsComandosImpressao.end());
  return foundation::FatiarEmLinhas(foundation::RemoverVariasOcorrencias(Texto, sequencias), largura);
}

void TOrvoECFFiscNET::LerImpressaoFiscNET(rtl::TStringList& Linhas, int PausaInicial) {
  PausaLeituraFiscNET(PausaInicial);
  std::string lido;
  for (;;) {
    fsFiscNETComando.SetNomeComando("LeImpressao");
    EnviaComando("");
    const std::string bloco = fsFiscNETResposta.Params().Values("TextoImpressao");
    if (bloco.empty()) break;
    lido += bloco;
    if (lido.size() > kMaximoTextoLidoFiscNET)
      throw EOrvoECFErro("A leitura da impressora não terminou: mais de " + std::to_string(kMaximoTextoLidoFiscNET) +
                         " bytes de texto recebidos");
    PausaLeituraFiscNET(100);
  }
  Linhas.SetText(LimparTextoLido(lido));
}

// ---- Readings ----

void TOrvoECFFiscNET::LeituraX() {
  fsFiscNETComando.SetNomeComando("EmiteLeituraX");
  fsFiscNETComando.AddParamString("Destino", "I");
  fsFiscNETComando.AddParamString("Operador", Operador);
  fsFiscNETComando.TimeOut = 30;
  EnviaComando("");
}

void TOrvoECFFiscNET::LeituraXSerial(rtl::TStringList& Linhas) {
  fsFiscNETComando.SetNomeComando("EmiteLeituraX");
  fsFiscNETComando.AddParamString("Destino", "S");
  fsFiscNETComando.AddParamString("Operador", Operador);
  fsFiscNETComando.TimeOut = 10;
  EnviaComando("");
  LerImpressaoFiscNET(Linhas, 500);
}

void TOrvoECFFiscNET::ReducaoZ(TDateTime DataHora) {
  fsFiscNETComando.SetNomeComando("EmiteReducaoZ");
  if (DataHora != 0) fsFiscNETComando.AddParamDateTime("Hora", DataHora, 'T');
  fsFiscNETComando.AddParamString("Operador", Operador);
  fsFiscNETComando.TimeOut = 900;
  try {
    EnviaComando("");
  } catch (const EOrvoECFErro& e) {
    // A printer that does not take the time does the reduction with its own clock.
    if (DataHora == 0 || std::string(e.what()).find("8092") == std::string::npos) throw;
    ReducaoZ(0);
  }
}

void TOrvoECFFiscNET::LeituraMFFiscNET(const std::string& Destino, int32_t ReducaoInicial, int32_t ReducaoFinal,
                                       bool Simplificada) {
  fsFiscNETComando.SetNomeComando("EmiteLeituraMF");
  fsFiscNETComando.AddParamString("Destino", Destino);
  fsFiscNETComando.AddParamBool("LeituraSimplificada", Simplificada);
  fsFiscNETComando.AddParamString("Operador", Operador);
  fsFiscNETComando.AddParamInteger("ReducaoFinal", ReducaoFinal);
  fsFiscNETComando.AddParamInteger("ReducaoInicial", ReducaoInicial);
  fsFiscNETComando.TimeOut = ReducaoFinal - ReducaoInicial + 30;
  EnviaComando("");
}

void TOrvoECFFiscNET::LeituraMFFiscNET(const std::string& Destino, TDateTime DataInicial, TDateTime DataFinal,
                                       bool Simplificada) {
  fsFiscNETComando.SetNomeComando("EmiteLeituraMF");
  fsFiscNETComando.AddParamDateTime("DataFinal", DataFinal);
  fsFiscNETComando.AddParamDateTime("DataInicial", DataInicial);
  fsFiscNETComando.AddParamString("Destino", Destino);
  fsFiscNETComando.AddParamBool("LeituraSimplificada", Simplificada);
  fsFiscNETComando.AddParamString("Operador", Operador);
  fsFiscNETComando.TimeOut = DiasFiscNET(DataInicial, DataFinal) + 30;
  EnviaComando("");
}

void TOrvoECFFiscNET::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  LeituraMFFiscNET("I", DataInicial, DataFinal, Simplificada);
}

void TOrvoECFFiscNET::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  LeituraMFFiscNET("I", ReducaoInicial, ReducaoFinal, Simplificada);
}

void TOrvoECFFiscNET::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                                 bool Simplificada) {
  LeituraMFFiscNET("S", DataInicial, DataFinal, Simplificada);
  LerImpressaoFiscNET(Linhas, 500);
}

void TOrvoECFFiscNET::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                                 rtl::TStringList& Linhas, bool Simplificada) {
  LeituraMFFiscNET("S", ReducaoInicial, ReducaoFinal, Simplificada);
  LerImpressaoFiscNET(Linhas, 500);
}

void TOrvoECFFiscNET::LeituraMFDFiscNET(const std::function<void()>& Intervalo, int32_t TimeOutComando,
                                        rtl::TStringList& Linhas, TOrvoECFTipoDocumentoSet Documentos,
                                        int PausaInicial) {
  fsFiscNETComando.SetNomeComando("EmiteLeituraFitaDetalhe");
  Intervalo();
  fsFiscNETComando.AddParamString("Destino", "S");
  fsFiscNETComando.AddParamString("TipoDocumento", CodigosDocumentos(Documentos));
  fsFiscNETComando.TimeOut = TimeOutComando;
  EnviaComando("");
  LerImpressaoFiscNET(Linhas, PausaInicial);
}

void TOrvoECFFiscNET::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                       TOrvoECFTipoDocumentoSet Documentos) {
  LeituraMFDFiscNET(
      [&] {
        fsFiscNETComando.AddParamDateTime("DataFinal", DataFinal);
        fsFiscNETComando.AddParamDateTime("DataInicial", DataInicial);
      },
      DiasFiscNET(DataInicial, DataFinal) + 5, Linhas, Documentos, 500);
}

void TOrvoECFFiscNET::LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                                       TOrvoECFTipoDocumentoSet Documentos) {
  LeituraMFDFiscNET(
      [&] {
        fsFiscNETComando.AddParamInteger("COOFinal", COOFinal);
        fsFiscNETComando.AddParamInteger("COOInicial", COOInicial);
      },
      COOFinal - COOInicial + 5, Linhas, Documentos, 400);
}

// ---- Device operations ----

void TOrvoECFFiscNET::CancelaImpressaoCheque() {
  fsFiscNETComando.SetNomeComando("ChancelaCheque");
  EnviaComando("");
}

std::string TOrvoECFFiscNET::LeituraCMC7() {
  AguardaImpressao = true;
  fsFiscNETComando.SetNomeComando("LeTexto");
  fsFiscNETComando.AddParamString("NomeTexto", "CMC7Documento");
  EnviaComando("");
  PausaLeituraFiscNET(500);
  return fsFiscNETResposta.Resultado("ValorTexto", "CMC7");
}

void TOrvoECFFiscNET::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

}  // namespace orvo::ecf
