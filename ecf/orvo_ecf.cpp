// ecf/orvo_ecf.cpp — the fiscal printer component.
#include "ecf/orvo_ecf.h"

#include "ecf/ecf_utils.h"
#include "ecf/paf/rfd.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>

#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

std::string NomeModeloECF(TOrvoECFModelo modelo) {
  const auto i = static_cast<size_t>(modelo);
  return i < kNomesModelosECF.size() ? kNomesModelosECF[i] : "";
}

TOrvoECFModelo ModeloECFDoIndice(int32_t indice) {
  if (indice < 0 || indice >= kQuantidadeModelosECF) return ecfNenhum;
  return static_cast<TOrvoECFModelo>(indice);
}

foundation::TRegistroDeDrivers<TFabricaDriverECF>& RegistroModelosECF() {
  static foundation::TRegistroDeDrivers<TFabricaDriverECF> registro("modelos de impressora fiscal");
  return registro;
}

// ---- Unit functions ----

char CaractereBase36(int32_t N) {
  if (N >= 0 && N <= 9) return static_cast<char>('0' + N);
  if (N >= 10 && N <= 34) return static_cast<char>(N + 55);
  return 'Z';
}

std::string CompoeNomeArquivoCAT52(const std::string& Prefixo, const std::string& NumSerie, TDateTime Data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(Data, ano, mes, dia);
  return foundation::CompletarADireita(Prefixo, 3, U'1') +
         foundation::PreencherComZeros(rtl::Trim(foundation::UltimosCaracteres(NumSerie, 5)), 5) + "." +
         CaractereBase36(dia) + CaractereBase36(mes) + CaractereBase36(ano % 100);
}

TOrvoECF* ComponenteECFDoDriver(const TOrvoECFClass* Driver) {
  if (Driver == nullptr) return nullptr;
  if (Driver->OwnerVirtual() != nullptr) return ECFDoVirtual(*Driver->OwnerVirtual());
  return Driver->Owner();
}

// ---- Life ----

TOrvoECF::TOrvoECF(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) {
  FDevice = std::make_unique<devices::TOrvoDevice>(this);
  FDevice->SetPorta("COM1");
  // A stop met by a send or a wait of the port ends the exchange with the printer's own error,
  // whichever step of its driver met it.
  FDevice->OnEsperaInterrompida = [this] {
    if (FECF) FECF->ExigirSemParada();
  };
  FTagProcessor.AddTags(devices::cTAGS_CARACTER, devices::cTAGS_CARACTER_HELP, false);
  FTagProcessor.AddTags(devices::cTAGS_LINHAS, devices::cTAGS_LINHAS_HELP, false);
  FTagProcessor.AddTags(devices::cTAGS_ALINHAMENTO, devices::cTAGS_ALINHAMENTO_HELP, true);
  FTagProcessor.AddTags(devices::cTAGS_BARRAS, devices::cTAGS_BARRAS_HELP, true);
  FTagProcessor.OnTraduzirTag = [this](const std::string& tag, std::string& traduzida) {
    traduzida = TraduzirTag(tag);
  };
  FTagProcessor.OnTraduzirTagBloco = [this](const std::string& tag, const std::string& conteudo, std::string& bloco) {
    bloco = TraduzirTagBloco(tag, conteudo);
  };
  FDonoDoDriver = std::make_unique<TOrvoECFClass>(this);
  FECF = FDonoDoDriver.get();
  FMemo = std::make_unique<TOrvoECFMemoBobina>(TOrvoECFMemoNumeros{
      [this] { return NumCupom(); }, [this] { return NumSerie(); }, [this] { return NumSerieMFD(); },
      [this] { return NumECF(); }});
}

TOrvoECF::~TOrvoECF() {
  try {
    SetAtivo(false);
  } catch (...) {
    // Going away: a port that fails to close has nobody to tell.
  }
  if (FECFVirtual && ECFDoVirtual(*FECFVirtual) == this) ECFDoVirtual(*FECFVirtual) = nullptr;
  // A virtual printer's driver outlives the component: it gives the device back.
  if (!FDonoDoDriver && FECF) FECF->FDevice = nullptr;
  FDonoDoDriver.reset();
  FECF = nullptr;
}

void TOrvoECF::SetECFVirtual(TOrvoECFVirtual* AValue) {
  auto trava = Travar();
  if (AValue == FECFVirtual) return;
  if (FAtivo) throw EOrvoECFErro("Não é possível mudar OrvoECF.ECFVirtual com o componente ativo");
  TOrvoECFVirtual* antigo = FECFVirtual;
  FECFVirtual = nullptr;
  if (antigo && ECFDoVirtual(*antigo) == this) ECFDoVirtual(*antigo) = nullptr;
  FECFVirtual = AValue;
  if (AValue) {
    TOrvoECF*& ligado = ECFDoVirtual(*AValue);
    if (ligado && ligado != this) ligado->SetECFVirtual(nullptr);
    ligado = this;
    if (FModelo == ecfECFVirtual) FECF = DriverDoVirtual(*AValue);
  } else if (FModelo == ecfECFVirtual) {
    // Without its virtual printer the component has no driver of that model left.
    FECF = nullptr;
    FModelo = ecfNenhum;
    FDonoDoDriver = std::make_unique<TOrvoECFClass>(this);
    FECF = FDonoDoDriver.get();
  }
}

std::unique_ptr<TOrvoECFClass> TOrvoECF::CriarDriver(TOrvoECFModelo modelo) {
  if (modelo != ecfNenhum)
    if (auto fabrica = RegistroModelosECF().Procurar(NomeModeloECF(modelo))) return (*fabrica)(*this);
  return std::make_unique<TOrvoECFClass>(this);
}

void TOrvoECF::SetModelo(TOrvoECFModelo AValue) {
  auto trava = Travar();
  if (AValue == FModelo) return;
  if (FAtivo) throw EOrvoECFErro(kMsgMudarModeloAtivo);
  if (AValue == ecfECFVirtual && FECFVirtual == nullptr) throw EOrvoECFErro("OrvoECF.ECFVirtual não foi atribuido");

  // What the new driver takes over from the old one.
  const bool retentar = ReTentar(), controle_porta = ControlePorta();
  const int32_t timeout = TimeOut(), intervalo = IntervaloAposComando();
  const bool bloqueia = BloqueiaMouseTeclado();
  const std::string msg_aguarde = MsgAguarde(), msg_trabalhando = MsgTrabalhando(), operador = Operador(),
                    msg_relatorio = MsgRelatorio();
  const int32_t pausa = PausaRelatorio(), linhas = LinhasEntreCupons(), max_linhas = MaxLinhasBuffer();
  const bool arredonda_qtd = ArredondaPorQtd(), arredonda_mfd = ArredondaItemMFD();
  const int32_t decimais_preco = DecimaisPreco();
  const std::string arq_log = ArqLOG();
  const int32_t decimais_qtd = DecimaisQtd();
  const bool exibe = ExibeMensagem();
  const int32_t tempo_inicio = TempoInicioMsg(), pouco_papel = MsgPoucoPapel();
  TOrvoECFMsgAguarde on_msg_aguarde = FECF->OnMsgAguarde;
  TNotifyEvent on_pouco_papel = FECF->OnMsgPoucoPapel;
  TOrvoECFMsgRetentar on_retentar = FECF->OnMsgRetentar;
  const bool descricao_grande = DescricaoGrande();
  TNotifyEvent on_aguardando = FECF->OnAguardandoRespostaChange;
  TOrvoGravarLog on_gravar_log = FECF->OnGravarLog;
  const bool ignorar_tags = IgnorarTagsFormatacao();
  const TOrvoECFRodape& rodape = FECF->InfoRodapeCupom();
  const bool cupom_mania = rodape.CupomMania, minas_legal = rodape.MinasLegal, paraiba_legal = rodape.ParaibaLegal;
  const std::string md5 = rodape.MD5();
  const bool nota_legal_imprimir = rodape.NotaLegalDF.Imprimir,
             nota_legal_credito = rodape.NotaLegalDF.ProgramaDeCredito,
             restaurante_imprimir = rodape.Restaurante.Imprimir;

  // The old driver goes first (a maker's driver resets the device's serial settings when made);
  // a virtual printer's driver, not ours to free, gives the device back.
  if (!FDonoDoDriver && FECF) FECF->FDevice = nullptr;
  FECF = nullptr;
  FDonoDoDriver.reset();
  try {
    if (AValue == ecfECFVirtual) {
      FECF = DriverDoVirtual(*FECFVirtual);
    } else {
      FDonoDoDriver = CriarDriver(AValue);
      FECF = FDonoDoDriver.get();
    }
  } catch (...) {
    // A driver that cannot be made leaves the component on the base driver, with no model.
    FDonoDoDriver = std::make_unique<TOrvoECFClass>(this);
    FECF = FDonoDoDriver.get();
    FModelo = ecfNenhum;
    throw;
  }

  SetReTentar(retentar);
  SetControlePorta(controle_porta);
  SetTimeOut(timeout);
  SetIntervaloAposComando(intervalo);
  SetTempoInicioMsg(tempo_inicio);
  SetOperador(operador);
  SetMsgAguarde(msg_aguarde);
  SetMsgTrabalhando(msg_trabalhando);
  SetMsgRelatorio(msg_relatorio);
  SetPausaRelatorio(pausa);
  SetLinhasEntreCupons(linhas);
  SetMaxLinhasBuffer(max_linhas);
  SetArredondaPorQtd(arredonda_qtd);
  SetArredondaItemMFD(arredonda_mfd);
  SetDecimaisPreco(decimais_preco);
  SetArqLOG(arq_log);
  SetDecimaisQtd(decimais_qtd);
  SetExibeMensagem(exibe);
  SetBloqueiaMouseTeclado(bloqueia);
  SetMsgPoucoPapel(pouco_papel);
  SetOnMsgAguarde(on_msg_aguarde);
  SetOnMsgPoucoPapel(on_pouco_papel);
  SetOnMsgRetentar(on_retentar);
  SetOnAguardandoRespostaChange(on_aguardando);
  SetOnGravarLog(on_gravar_log);
  SetDescricaoGrande(descricao_grande);
  SetIgnorarTagsFormatacao(ignorar_tags);
  // A virtual printer's driver works on the component's device.
  if (AValue == ecfECFVirtual) FECF->FDevice = FDevice.get();
  TOrvoECFRodape& novo = FECF->InfoRodapeCupom();
  novo.CupomMania = cupom_mania;
  novo.MinasLegal = minas_legal;
  novo.ParaibaLegal = paraiba_legal;
  novo.SetMD5(md5);
  novo.NotaLegalDF.Imprimir = nota_legal_imprimir;
  novo.NotaLegalDF.ProgramaDeCredito = nota_legal_credito;
  novo.Restaurante.Imprimir = restaurante_imprimir;
  FModelo = AValue;
}

void TOrvoECF::SetOperador(const std::string& v) {
  if (v == FECF->Operador) return;
  FECF->Operador = v;
  FIdentificarOperador = true;
}

void TOrvoECF::SetTempoInicioMsg(int32_t v) { FECF->TempoInicioMsg = std::min(v, TimeOut()); }

void TOrvoECF::SetDecimaisPreco(int32_t v) {
  if (v < 0 || v > 3) throw EOrvoECFErro("Valor de DecimaisPreco deve estar entre 0-3");
  FECF->SetDecimaisPreco(v);
}

void TOrvoECF::SetDecimaisQtd(int32_t v) {
  if (v < 0 || v > 4) throw EOrvoECFErro("Valor de DecimaisQtd deve estar entre 0-4");
  FECF->SetDecimaisQtd(v);
}

void TOrvoECF::SetAtivo(bool AValue) {
  if (AValue)
    Ativar();
  else
    Desativar();
}

void TOrvoECF::Ativar() {
  auto trava = Travar();
  if (FAtivo) return;
  if (FModelo == ecfNenhum) throw EOrvoECFErro(kMsgModeloNaoDefinido);
  const std::string porta = Porta();
  if (porta.empty() || rtl::Utf8LowerCase(porta) == "procurar") {
    if (FModelo == ecfECFVirtual) throw EOrvoECFErro(devices::kMsgPortaNaoDefinida);
    // A search that finds nothing leaves no port to open ("procurar" would be taken as a file).
    if (!AcharPorta(3)) throw EOrvoECFErro(devices::kMsgPortaNaoDefinida);
  }
  FECF->Ativar();
  FAtivo = true;
  FNumSerieCache.clear();
  if (FRFD) FRFD->Ativar();
  if (FMemo->EmUso()) {
    // A coupon left open: the memo roll goes on from the printer's counters.
    const TOrvoECFEstado estado = Estado();
    if (estado == devices::estVenda || estado == devices::estPagamento) {
      FMemo->Itens = NumUltItem();
      FMemo->SubTotalPagto = Subtotal();
      FMemo->TotalPago = TotalPago();
    }
    FMemo->LeParams();
  }
  if (FIdentificarOperador) {
    try {
      IdentificaOperador(Operador());
    } catch (const std::exception&) {
      // The operator is identified again at the next coupon.
    }
  }
}

void TOrvoECF::Desativar() {
  auto trava = Travar();
  if (!FAtivo) return;
  FECF->ComandoLOG = rtl::DateToStr(rtl::Now(), rtl::BrazilianFormatSettings()) + " Desativar";
  FECF->Desativar();
  FAtivo = false;
  if (FRFD) FRFD->Desativar();
}

bool TOrvoECF::EmLinha(int32_t lTimeOut) {
  auto trava = Travar();
  return FECF->EmLinha(lTimeOut);
}

bool TOrvoECF::TestarDialog(std::string* Texto) {
  auto trava = Travar();
  const bool estava_ativo = FAtivo;
  rtl::ScopeExit restaurar([&]() noexcept {
    try {
      SetAtivo(estava_ativo);
    } catch (...) {
      // The earlier state could not be restored; the component stays as it is.
    }
  });
  if (!FAtivo) Ativar();
  const std::string serie = NumSerie(), numero = NumECF();
  const TDateTime data = DataHora();
  const std::string texto = "Impressora: " + FECF->ModeloStr() + "\r\nVersão: " + NumVersao() +
                            "\r\nColunas: " + std::to_string(FECF->Colunas) + "\r\n\r\nNumero de Serie: " + serie +
                            "\r\nNumero do ECF: " + numero + "\r\nData / Hora: " +
                            rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss ", data, rtl::BrazilianFormatSettings());
  if (Texto) *Texto = texto;
  return FAtivo;
}

// ---- Detection ----

bool TOrvoECF::AcharPorta(int32_t ATimeOut) {
  auto trava = Travar();
  if (FProcurandoPorta) return false;
  FECF->GravaLog("AcharPorta( " + std::to_string(ATimeOut) + " )");
  if (FModelo == ecfNenhum) throw EOrvoECFErro(kMsgModeloNaoDefinido);
  if (FModelo == ecfNaoFiscal)
    throw EOrvoECFErro(rtl::Format("Modelo: %s não consegue efetuar busca automática de Porta\r\n"
                                   "Favor definir a Porta Ex: (COM1, LPT1, /dev/lp0, etc)",
                                   {ModeloStr()}));
  const std::string porta_antes = Porta();
  const int32_t timeout_antes = TimeOut();
  const bool retentar_antes = ReTentar();
  FProcurandoPorta = true;
  bool achou = false;
  rtl::ScopeExit fim([&]() noexcept {
    FECF->FormMsgControla = true;
    FProcurandoPorta = false;
    try {
      SetTimeOut(timeout_antes);
      SetReTentar(retentar_antes);
      if (!achou) {
        Desativar();
        SetPorta(porta_antes);
      }
    } catch (...) {
      // The port stays as the sweep left it.
    }
  });
  SetReTentar(false);
  if (ATimeOut != 0) SetTimeOut(ATimeOut);
  FECF->FormMsgControla = false;
  FECF->FormMsgDoProcedure([this] { VarrerPortas(); }, 'C');
  if (Porta() == "abortado") {
    SetPorta("");
    FProcurandoECF = false;
  }
  achou = !Porta().empty();
  return achou;
}

bool ModeloTemDriver(TOrvoECFModelo modelo) {
  return modelo == ecfECFVirtual || RegistroModelosECF().Contem(NomeModeloECF(modelo));
}

void TOrvoECF::VarrerPortas() {
  const std::string porta = Porta();
  bool achou = false;
  // The base driver opens any port without talking to a printer: only a model with a driver of
  // its own can tell whether its printer is the one answering.
  if (!ModeloTemDriver(FModelo)) {
  } else if (!porta.empty() && rtl::Utf8LowerCase(porta) != "procurar") {
    achou = TentarAtivarNaPorta();
  } else {
    rtl::TStringList portas;
    FDevice->AcharPortasSeriais(portas, 64);
    for (int i = 0; i < portas.Count() && !achou && FECF->FormMsgEstado() == fmsProcessando; ++i) {
      SetPorta(portas[i]);
      achou = TentarAtivarNaPorta();
    }
  }
  if (!achou) {
    PausaDoECF(200);
    SetPorta(FECF->FormMsgEstado() == fmsAbortado ? "abortado" : "");
  }
}

bool TOrvoECF::TentarAtivarNaPorta() {
  try {
    Desativar();
    try {
      FDevice->Limpar();
    } catch (const std::exception&) {
      // A port that is not open has nothing to clear.
    }
    std::string texto = rtl::Format("Procurando por ECF: %s na porta: %s ", {ModeloStr(), Porta()});
    if (ExibeMensagem() || BloqueiaMouseTeclado()) texto += " Pressione <C> para cancelar";
    FECF->FormMsgPinta(texto);
    if (FECF->FormMsgEstado() != fmsProcessando) return false;
    Ativar();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TOrvoECF::AcharECF(bool ProcuraModelo, bool ProcuraPorta, int32_t ATimeOut) {
  auto trava = Travar();
  bool resultado = false;
  if (FProcurandoECF || (!ProcuraModelo && !ProcuraPorta)) return false;
  if (ProcuraPorta) SetPorta("procurar");
  FECF->GravaLog(std::string("AcharECF: ") + (ProcuraModelo ? " ProcuraModelo" : "") +
                 (ProcuraPorta ? " ProcuraPorta" : ""));
  FProcurandoECF = true;
  rtl::ScopeExit fim([&]() noexcept {
    FProcurandoECF = false;
    try {
      Desativar();
      if (!resultado && ProcuraModelo) SetModelo(ecfNenhum);
    } catch (...) {
      // Left as the search left it.
    }
  });
  if (ProcuraModelo) {
    for (int m = ecfBematech; m <= ecfECFVirtual && FProcurandoECF && !resultado; ++m) {
      try {
        SetModelo(static_cast<TOrvoECFModelo>(m));
        resultado = AcharPorta(ATimeOut);
      } catch (const std::exception&) {
        // This model is not the one attached; the next is tried.
      }
    }
  } else {
    resultado = AcharPorta(ATimeOut);
  }
  return resultado;
}

// ---- Logged reads ----

void TOrvoECF::Rotular(const std::string& rotulo, bool sempre) {
  if (sempre || FECF->ComandoLOG.empty()) SetComandoLOG(rotulo);
}

void TOrvoECF::SetComandoLOG(const std::string& AValue) {
  FECF->ComandoLOG = AValue;
  FECF->ComandoEnviado.clear();
  FECF->RespostaComando.clear();
}

#define ORVO_LEITURA(Tipo, Nome, Rotulo, Sempre) \
  Tipo TOrvoECF::Nome() { return LerComRotulo(Rotulo, Sempre, [this] { return FECF->Nome(); }); }
#define ORVO_TOTAL(Nome) \
  double TOrvoECF::Nome() { return LerComRotulo(#Nome, true, [this] { return ArredondarCentavos(FECF->Nome()); }); }

ORVO_LEITURA(TDateTime, DataHora, "DataHora", false)
ORVO_LEITURA(std::string, NumCupom, "NumCupom", false)
ORVO_LEITURA(std::string, NumECF, "NumECF", false)
ORVO_LEITURA(std::string, NumLoja, "NumLoja", false)
ORVO_LEITURA(std::string, NumSerie, "NumSerie", false)
ORVO_LEITURA(bool, PoucoPapel, "PoucoPapel", false)
ORVO_LEITURA(bool, HorarioVerao, "HorarioVerao", false)
ORVO_LEITURA(std::string, UsuarioAtual, "UsuarioAtual", false)
ORVO_LEITURA(TDateTime, DataMovimento, "DataMovimento", false)
ORVO_LEITURA(TDateTime, DataHoraUltimaReducaoZ, "DataHoraUltimaReducaoZ", false)
ORVO_LEITURA(TOrvoECFTipoDocumento, TipoUltimoDocumento, "TipoUltimoDocumento", false)
ORVO_LEITURA(std::string, DadosReducaoZ, "DadosReducaoZ", false)
ORVO_LEITURA(std::string, DadosUltimaReducaoZ, "DadosUltimaReducaoZ", false)
ORVO_LEITURA(std::string, NumCRO, "NumCRO", true)
ORVO_LEITURA(std::string, NumCCF, "NumCCF", true)
ORVO_LEITURA(std::string, NumGNF, "NumGNF", true)
ORVO_LEITURA(std::string, NumGNFC, "NumGNFC", true)
ORVO_LEITURA(std::string, NumGRG, "NumGRG", true)
ORVO_LEITURA(std::string, NumCDC, "NumCDC", true)
ORVO_LEITURA(std::string, NumCFC, "NumCFC", true)
ORVO_LEITURA(std::string, NumCFD, "NumCFD", true)
ORVO_LEITURA(std::string, NumNCN, "NumNCN", true)
ORVO_LEITURA(std::string, NumCCDC, "NumCCDC", true)
ORVO_LEITURA(std::string, NumCRZ, "NumCRZ", true)
ORVO_LEITURA(std::string, NumCOOInicial, "NumCOOInicial", true)
ORVO_LEITURA(std::string, NumSerieMFD, "NumSerieMFD", true)
ORVO_LEITURA(std::string, NumVersao, "NumVersao", true)
ORVO_LEITURA(std::string, NumReducoesZRestantes, "NumReducoesZRestantes", true)
ORVO_LEITURA(std::string, SubModeloECF, "SubModeloECF", true)
ORVO_LEITURA(std::string, PAF, "PAF", true)
ORVO_LEITURA(TDateTime, DataHoraSB, "DataHoraSB", true)
ORVO_LEITURA(bool, ParamDescontoISSQN, "ParamDescontoISSQNClass", true)
ORVO_LEITURA(int32_t, NumUltItem, "NumUltimoItem", true)
ORVO_TOTAL(VendaBruta)
ORVO_TOTAL(TotalCancelamentos)
ORVO_TOTAL(TotalCancelamentosEmAberto)
ORVO_TOTAL(TotalDescontos)
ORVO_TOTAL(TotalAcrescimos)
ORVO_TOTAL(TotalTroco)
ORVO_TOTAL(TotalSubstituicaoTributaria)
ORVO_TOTAL(TotalNaoTributado)
ORVO_TOTAL(TotalIsencao)
ORVO_TOTAL(TotalNaoFiscal)
ORVO_TOTAL(TotalCancelamentosISSQN)
ORVO_TOTAL(TotalDescontosISSQN)
ORVO_TOTAL(TotalAcrescimosISSQN)
ORVO_TOTAL(TotalSubstituicaoTributariaISSQN)
ORVO_TOTAL(TotalNaoTributadoISSQN)
ORVO_TOTAL(TotalIsencaoISSQN)
ORVO_TOTAL(TotalCancelamentosOPNF)
ORVO_TOTAL(TotalDescontosOPNF)
ORVO_TOTAL(TotalAcrescimosOPNF)
#undef ORVO_LEITURA
#undef ORVO_TOTAL

bool TOrvoECF::Arredonda() {
  return LerComRotulo("Arredonda", false, [this] { return FECF->Arredonda() || (FECF->MFD && FECF->ArredondaItemMFD); });
}

std::string TOrvoECF::MFAdicional() {
  return LerComRotulo("MF Adicional", false, [this] {
    const std::string serie = FECF->NumSerie();
    const char ultimo = serie.empty() ? '\0' : serie.back();
    return ((ultimo >= 'A' && ultimo <= 'Z') || (ultimo >= 'a' && ultimo <= 'z')) ? std::string(1, ultimo)
                                                                                   : std::string();
  });
}

std::string TOrvoECF::CNPJ() { return LerComRotulo("CNPJ", false, [this] { return rtl::Trim(FECF->CNPJ()); }); }
std::string TOrvoECF::IE() { return LerComRotulo("IE", false, [this] { return rtl::Trim(FECF->IE()); }); }
std::string TOrvoECF::IM() { return LerComRotulo("IM", true, [this] { return rtl::Trim(FECF->IM()); }); }

std::string TOrvoECF::Cliche() {
  return LerComRotulo("Cliche", true, [this] {
    std::string cliche = FECF->Cliche();
    cliche.erase(std::remove(cliche.begin(), cliche.end(), '\0'), cliche.end());
    return FECF->DecodificarPaginaDeCodigoECF(cliche);
  });
}

double TOrvoECF::GrandeTotal() {
  auto trava = Travar();
  const bool ignorar = FECF->IgnorarErroSemPapel;
  FECF->IgnorarErroSemPapel = true;
  rtl::ScopeExit restaurar([&]() noexcept { FECF->IgnorarErroSemPapel = ignorar; });
  Rotular("GrandeTotal", false);
  return ArredondarCentavos(FECF->GrandeTotal());
}

TOrvoECFDadosRZ& TOrvoECF::DadosReducaoZClass() {
  auto trava = Travar();
  Rotular("DadosReducaoZClass", false);
  return FECF->DadosReducaoZClass();
}

TOrvoECFTotalizadoresNaoTributados& TOrvoECF::TotalizadoresNaoTributados() {
  auto trava = Travar();
  Rotular("TotalizadoresNaoTributados", true);
  return FECF->TotalizadoresNaoTributados();
}

TOrvoECFEstado TOrvoECF::Estado() {
  auto trava = Travar();
  const bool ignorar = FECF->IgnorarErroSemPapel;
  FECF->IgnorarErroSemPapel = true;
  Rotular("Estado", true);
  TOrvoECFEstado estado = devices::estDesconhecido;
  rtl::ScopeExit fim([&]() noexcept {
    FECF->IgnorarErroSemPapel = ignorar;
    try {
      FECF->GravaLog("  " + NomeEstadoECF(estado));
    } catch (...) {
      // A log handler that fails does not change the state read.
    }
  });
  estado = FECF->Estado();
  if (estado != FUltimoEstadoObtido) {
    const TOrvoECFEstado anterior = FUltimoEstadoObtido;
    FUltimoEstadoObtido = estado;
    if (OnChangeEstado) OnChangeEstado(anterior, estado);
  }
  return estado;
}

double TOrvoECF::Subtotal() {
  return LerComRotulo("Subtotal", false, [this] { return ArredondarCentavos(FECF->Subtotal()); });
}
double TOrvoECF::TotalPago() {
  return LerComRotulo("TotalPago", false, [this] { return ArredondarCentavos(FECF->TotalPago()); });
}
bool TOrvoECF::GavetaAberta() {
  return LerComRotulo("GavetaAberta", false, [this] { return FECF->GavetaAberta() != GavetaSinalInvertido; });
}
bool TOrvoECF::ChequePronto() {
  return LerComRotulo("ChequePronto", false, [this] { return FECF->ChequePronto(); });
}
std::string TOrvoECF::MontaDadosReducaoZ() {
  auto trava = Travar();
  return FECF->DadosReducaoZClass().MontaDadosReducaoZ();
}

// ---- Tables ----

namespace {

// The log texts' forms: Booleans as -1 and 0, real numbers as the fixed settings write them.
std::string TextoLog(bool valor) { return valor ? "-1" : "0"; }
std::string TextoLog(double valor) { return rtl::FloatToStr(valor, rtl::BrazilianFormatSettings()); }

template <class Lista>
void DecodificarDescricoes(Lista& lista, TOrvoECFClass& driver) {
  for (auto* item : lista) item->Descricao = driver.DecodificarPaginaDeCodigoECF(item->Descricao);
}

}  // namespace

TOrvoECFAliquotas& TOrvoECF::Aliquotas() { return LerComRotulo("Aliquotas", true, [this]() -> auto& { return FECF->Aliquotas(); }); }
TOrvoECFFormasPagamento& TOrvoECF::FormasPagamento() {
  return LerComRotulo("FormasPagamento", true, [this]() -> auto& { return FECF->FormasPagamento(); });
}
TOrvoECFComprovantesNaoFiscais& TOrvoECF::ComprovantesNaoFiscais() {
  return LerComRotulo("ComprovantesNaoFiscais", true, [this]() -> auto& { return FECF->ComprovantesNaoFiscais(); });
}
TOrvoECFRelatoriosGerenciais& TOrvoECF::RelatoriosGerenciais() {
  return LerComRotulo("RelatoriosGerenciais", true, [this]() -> auto& { return FECF->RelatoriosGerenciais(); });
}
TOrvoECFUnidadesMedida& TOrvoECF::UnidadesMedida() {
  return LerComRotulo("UnidadesMedida", true, [this]() -> auto& { return FECF->UnidadesMedida(); });
}

#define ORVO_OPERACAO(Nome)  \
  void TOrvoECF::Nome() {    \
    auto trava = Travar();   \
    SetComandoLOG(#Nome);    \
    FECF->Nome();            \
  }
ORVO_OPERACAO(CarregaAliquotas)
ORVO_OPERACAO(LerTotaisAliquota)
ORVO_OPERACAO(CarregaTotalizadoresNaoTributados)
ORVO_OPERACAO(LerTotaisTotalizadoresNaoTributados)
ORVO_OPERACAO(LerTotaisFormaPagamento)
ORVO_OPERACAO(LerTotaisRelatoriosGerenciais)
ORVO_OPERACAO(LerTotaisComprovanteNaoFiscal)
ORVO_OPERACAO(PreparaTEF)
ORVO_OPERACAO(AbreGaveta)
ORVO_OPERACAO(MudaHorarioVerao)
#undef ORVO_OPERACAO

#define ORVO_CARREGA_DESCRICOES(Nome, Lista) \
  void TOrvoECF::Nome() {                    \
    auto trava = Travar();                   \
    SetComandoLOG(#Nome);                    \
    FECF->Nome();                            \
    DecodificarDescricoes(FECF->Lista(), *FECF); \
  }
ORVO_CARREGA_DESCRICOES(CarregaFormasPagamento, FormasPagamento)
ORVO_CARREGA_DESCRICOES(CarregaRelatoriosGerenciais, RelatoriosGerenciais)
ORVO_CARREGA_DESCRICOES(CarregaComprovantesNaoFiscais, ComprovantesNaoFiscais)
ORVO_CARREGA_DESCRICOES(CarregaUnidadesMedida, UnidadesMedida)
#undef ORVO_CARREGA_DESCRICOES

TOrvoECFAliquota* TOrvoECF::AchaICMSAliquota(std::string& AliquotaICMS) {
  auto trava = Travar();
  Rotular("AchaICMSAliquota( " + AliquotaICMS + " )", false);
  return FECF->AchaICMSAliquota(AliquotaICMS);
}

TOrvoECFAliquota* TOrvoECF::AchaICMSAliquota(double Aliquota, char Tipo) {
  auto trava = Travar();
  Rotular("AchaICMSAliquota( " + TextoLog(Aliquota) + " , " + std::string(1, Tipo) + " )", false);
  return FECF->AchaICMSAliquota(Aliquota, Tipo);
}

TOrvoECFAliquota* TOrvoECF::AchaICMSIndice(const std::string& Indice) {
  auto trava = Travar();
  const std::string indice = rtl::Trim(Indice);
  Rotular("AchaICMSIndice( " + indice + " )", false);
  return FECF->AchaICMSIndice(indice);
}

void TOrvoECF::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  auto trava = Travar();
  SetComandoLOG("ProgramaAliquota( " + TextoLog(Aliquota) + " , " + std::string(1, Tipo) + " , " + Posicao + " )");
  FECF->ProgramaAliquota(Aliquota, Tipo, Posicao);
}

TOrvoECFTotalizadorNaoTributado* TOrvoECF::AchaTotalizadorNaoTributadoIndice(const std::string& Indice) {
  auto trava = Travar();
  const std::string indice = rtl::Trim(Indice);
  Rotular("AchaTotalizadorNaoTributadoIndice( " + indice + " )", false);
  return FECF->AchaTotalizadorNaoTributadoIndice(indice);
}

double TOrvoECF::SomaTotalizadorNaoTributadoIndice(const std::string& Indice) {
  auto trava = Travar();
  return FECF->SomaTotalizadorNaoTributadoIndice(rtl::Trim(Indice));
}

TOrvoECFFormaPagamento* TOrvoECF::AchaFPGDescricao(const std::string& Descricao, bool BuscaExata, bool IgnorarCase,
                                                   bool IgnorarAcentos) {
  auto trava = Travar();
  Rotular("AchaFPGDescricao( " + Descricao + ", " + TextoLog(BuscaExata) + ", " + TextoLog(IgnorarCase) + ", " +
              TextoLog(IgnorarAcentos) + " )",
          false);
  return FECF->AchaFPGDescricao(Descricao, BuscaExata, IgnorarCase, IgnorarAcentos);
}

TOrvoECFFormaPagamento* TOrvoECF::AchaFPGIndice(const std::string& Indice) {
  auto trava = Travar();
  const std::string indice = rtl::Trim(Indice);
  Rotular("AchaFPGIndice( " + indice + " )", false);
  return FECF->AchaFPGIndice(indice);
}

void TOrvoECF::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string& Posicao) {
  auto trava = Travar();
  SetComandoLOG("ProgramaFormaPagamento( " + Descricao + " , " + TextoLog(PermiteVinculado) + " , " + Posicao + " )");
  Descricao = FECF->CodificarPaginaDeCodigoECF(Descricao);
  FECF->ProgramaFormaPagamento(Descricao, PermiteVinculado, Posicao);
}

TOrvoECFRelatorioGerencial* TOrvoECF::AchaRGDescricao(const std::string& Descricao, bool BuscaExata,
                                                      bool IgnorarCase) {
  auto trava = Travar();
  Rotular("AchaRGDescricao( " + Descricao + ", " + TextoLog(BuscaExata) + ", " + TextoLog(IgnorarCase) + " )", false);
  return FECF->AchaRGDescricao(Descricao, BuscaExata, IgnorarCase);
}

TOrvoECFRelatorioGerencial* TOrvoECF::AchaRGIndice(const std::string& Indice) {
  auto trava = Travar();
  const std::string indice = rtl::Trim(Indice);
  Rotular("AchaRGIndice( " + indice + " )", false);
  return FECF->AchaRGIndice(indice);
}

void TOrvoECF::ProgramaRelatoriosGerenciais(std::string& Descricao, const std::string& Posicao) {
  auto trava = Travar();
  SetComandoLOG("ProgramaRelatoriosGerenciais( " + Descricao + " , " + Posicao + " )");
  Descricao = FECF->CodificarPaginaDeCodigoECF(Descricao);
  FECF->ProgramaRelatorioGerencial(Descricao, Posicao);
}

TOrvoECFComprovanteNaoFiscal* TOrvoECF::AchaCNFDescricao(const std::string& Descricao, bool BuscaExata,
                                                         bool IgnorarCase) {
  auto trava = Travar();
  Rotular("AchaCNFDescricao( " + Descricao + ", " + TextoLog(BuscaExata) + ", " + TextoLog(IgnorarCase) + " )", false);
  return FECF->AchaCNFDescricao(Descricao, BuscaExata, IgnorarCase);
}

TOrvoECFComprovanteNaoFiscal* TOrvoECF::AchaCNFIndice(const std::string& Indice) {
  auto trava = Travar();
  const std::string indice = rtl::Trim(Indice);
  Rotular("AchaCNFIndice( " + indice + " )", false);
  return FECF->AchaCNFIndice(indice);
}

TOrvoECFComprovanteNaoFiscal* TOrvoECF::AchaCNFFormaPagamento(const std::string& CodFPG) {
  auto trava = Travar();
  const std::string codigo = rtl::Trim(CodFPG);
  SetComandoLOG("AchaCNFFormaPagamento( " + codigo + " )");
  return FECF->AchaCNFFormaPagamento(codigo);
}

void TOrvoECF::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                            const std::string& Posicao) {
  auto trava = Travar();
  SetComandoLOG("ProgramaComprovanteNaoFiscal( " + Descricao + " , " + Tipo + " , " + Posicao + " )");
  Descricao = FECF->CodificarPaginaDeCodigoECF(Descricao);
  FECF->ProgramaComprovanteNaoFiscal(Descricao, Tipo, Posicao);
}

TOrvoECFUnidadeMedida* TOrvoECF::AchaUMDDescricao(const std::string& Descricao) {
  auto trava = Travar();
  Rotular("AchaUMDDescricao( " + Descricao + " )", false);
  return FECF->AchaUMDDescricao(Descricao);
}

TOrvoECFUnidadeMedida* TOrvoECF::AchaUMDIndice(const std::string& Indice) {
  auto trava = Travar();
  const std::string indice = rtl::Trim(Indice);
  Rotular("AchaUMDIndice( " + indice + " )", false);
  return FECF->AchaUMDIndice(indice);
}

void TOrvoECF::ProgramaUnidadeMedida(std::string& Descricao) {
  auto trava = Travar();
  SetComandoLOG("ProgramaUnidadeMedida( " + Descricao + " )");
  Descricao = FECF->CodificarPaginaDeCodigoECF(Descricao);
  FECF->ProgramaUnidadeMedida(Descricao);
}

// ---- Single printer operations ----

void TOrvoECF::IdentificaOperador(const std::string& Nome) {
  auto trava = Travar();
  SetComandoLOG("IdentificaOperador(" + Nome + ")");
  FECF->IdentificaOperador(Nome);
  FECF->Operador = Nome;
  FIdentificarOperador = false;
}

void TOrvoECF::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  auto trava = Travar();
  SetComandoLOG("IdentificaPAF(" + NomeVersao + " , " + MD5 + ")");
  std::string md5;
  if (!rtl::Trim(MD5).empty())
    md5 = "MD-5:" + (rtl::Utf8UpperCase(MD5.substr(0, 5)) == "MD-5:" ? MD5.substr(5) : MD5);
  try {
    if (FECF->InfoRodapeCupom().NotaLegalDF.Imprimir) {
      try {
        FECF->IdentificaPAF("", "");
      } catch (const std::exception&) {
        // The footer carries the identification instead.
      }
      FECF->InfoRodapeCupom().SetMD5(MD5);
    } else {
      FECF->IdentificaPAF(NomeVersao, md5);
    }
  } catch (const std::exception&) {
    // A printer that cannot store the identification gets it in the coupon footer.
    FECF->InfoRodapeCupom().SetMD5(MD5);
  }
}

std::string TOrvoECF::RetornaInfoECF(const std::string& Registrador) {
  auto trava = Travar();
  SetComandoLOG("RetornaInfoECF(" + Registrador + ")");
  return FECF->RetornaInfoECF(Registrador);
}

void TOrvoECF::CorrigeEstadoErro(bool ReducaoZ) {
  auto trava = Travar();
  SetComandoLOG("CorrigeEstadoErro");
  FECF->CorrigeEstadoErro(ReducaoZ);
}

std::string TOrvoECF::EnviaComando(const std::string& cmd) {
  auto trava = Travar();
  SetComandoLOG("EnviaComando( " + cmd + " )");
  return FECF->EnviaComando(cmd);
}

std::string TOrvoECF::EnviaComando(const std::string& cmd, int32_t lTimeOut) {
  auto trava = Travar();
  SetComandoLOG("EnviaComando( " + cmd + ", " + std::to_string(lTimeOut) + " )");
  return FECF->EnviaComando(cmd, lTimeOut);
}

void TOrvoECF::PulaLinhas(int32_t NumLinhas) {
  auto trava = Travar();
  SetComandoLOG("PulaLinhas( " + std::to_string(NumLinhas) + " ) ");
  FECF->PulaLinhas(NumLinhas);
}

void TOrvoECF::CortaPapel(bool CorteParcial) {
  auto trava = Travar();
  SetComandoLOG("CortaPapel");
  FECF->CortaPapel(CorteParcial);
}

void TOrvoECF::ImpactoAgulhas(int32_t NivelForca) {
  auto trava = Travar();
  SetComandoLOG("ImpactoAgulhas( " + std::to_string(NivelForca) + " )");
  FECF->ImpactoAgulhas(NivelForca);
}

void TOrvoECF::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                             const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  auto trava = Travar();
  std::string observacao = rtl::TrimRight(Observacao);
  observacao.erase(std::remove_if(observacao.begin(), observacao.end(), [](char c) { return c == '\r' || c == '\n'; }),
                   observacao.end());
  const double valor = ArredondarCentavos(Valor);
  SetComandoLOG("ImprimeCheque( " + Banco + " , " + TextoLog(valor) + " , " + Favorecido + " , " + Cidade + " , " +
                rtl::DateToStr(Data, rtl::BrazilianFormatSettings()) + " , " + observacao + " )");
  FECF->ImprimeCheque(Banco, valor, Favorecido, Cidade, Data, observacao);
}

std::string TOrvoECF::LeituraCMC7() {
  auto trava = Travar();
  SetComandoLOG("LeituraCMC7");
  return FECF->LeituraCMC7();
}

void TOrvoECF::MudaHorarioVerao(bool EHorarioVerao) {
  auto trava = Travar();
  SetComandoLOG("MudaHorarioVerao( " + TextoLog(EHorarioVerao) + " )");
  FECF->MudaHorarioVerao(EHorarioVerao);
}

void TOrvoECF::MudaArredondamento(bool Arredondar) {
  auto trava = Travar();
  SetComandoLOG("MudaArredondamento( " + TextoLog(Arredondar) + " )");
  FECF->MudaArredondamento(Arredondar);
}

void TOrvoECF::ProgramarBitmapPromocional(int32_t AIndice, const std::string& APathArquivo,
                                          devices::TOrvoAlinhamento AAlinhamento) {
  auto trava = Travar();
  const char* alinhamento = AAlinhamento == devices::alDireita    ? "Direita"
                            : AAlinhamento == devices::alEsquerda ? "Esquerda"
                                                                  : "Centro";
  SetComandoLOG("ProgramarBitmapPromocional(" + std::to_string(AIndice) + "," + APathArquivo + "," + alinhamento + ")");
  FECF->ProgramarBitmapPromocional(AIndice, APathArquivo, AAlinhamento);
}

// ---- Document operations ----

bool TOrvoECF::TestaPodeAbrirCupom() {
  auto trava = Travar();
  SetComandoLOG("TestaPodeAbrirCupom");
  return FECF->TestaPodeAbrirCupom();
}


// ---- The auxiliary ciphered file and the grand-total check ----

void TOrvoECF::SetAAC(IArquivoAuxiliarECF* AValue) {
  auto trava = Travar();
  if (AValue == FAAC) return;
  if (FAtivo) throw EOrvoECFErro("Não é possível mudar OrvoECF.AAC com o componente ativo");
  // A file that is a component tells this one when it goes, and this one tells it back.
  if (FAACComponente) RemoveFreeNotification(FAACComponente);
  FAAC = AValue;
  FAACComponente = dynamic_cast<foundation::TOrvoComponent*>(AValue);
  if (FAACComponente) FreeNotification(FAACComponente);
}

void TOrvoECF::Notification(const foundation::TOrvoComponent* AComponent) {
  foundation::TOrvoComponent::Notification(AComponent);
  if (!AComponent) return;
  auto trava = Travar();
  if (AComponent == FAACComponente) {
    FAAC = nullptr;
    FAACComponente = nullptr;
  }
  if (AComponent == FEAD) FEAD = nullptr;
  if (AComponent == FRFD) FRFD = nullptr;
}

void TOrvoECF::SetRFD(TOrvoRFD* AValue) {
  auto trava = Travar();
  if (AValue == FRFD) return;
  if (FAtivo) throw EOrvoECFErro("Não é possível mudar OrvoECF.RFD com o componente ativo");
  TOrvoRFD* antigo = FRFD;
  FRFD = nullptr;
  if (antigo) {
    RemoveFreeNotification(antigo);
    if (antigo->ECF() == this) antigo->SetECF(nullptr);
  }
  FRFD = AValue;
  if (AValue) {
    FreeNotification(AValue);
    if (AValue->ECF() != this) AValue->SetECF(this);
  }
}

bool TOrvoECF::RFDAtivo() const { return FRFD && FRFD->Ativo(); }

// ---- Signing the files the component makes ----

void TOrvoECF::SetEAD(TOrvoEAD* AValue) {
  auto trava = Travar();
  if (AValue == FEAD) return;
  if (FEAD) RemoveFreeNotification(FEAD);
  FEAD = AValue;
  if (FEAD) {
    FreeNotification(FEAD);
    FEADInterno.reset();
  }
}

TOrvoEAD& TOrvoECF::ObterEAD() {
  if (FEAD) return *FEAD;
  if (!FEADInterno) {
    FEADInterno = std::make_unique<TOrvoEAD>(this);
    FEADInterno->OnGetChavePrivada = OnPAFGetKeyRSA;
  }
  return *FEADInterno;
}

bool TOrvoECF::AssinaArquivoComEAD(const std::string& Arquivo) {
  if (OnPAFCalcEAD)
    OnPAFCalcEAD(Arquivo);
  else
    ObterEAD().AssinarArquivoComEAD(Arquivo, true);
  return true;
}

void TOrvoECF::RecarregarAAC() {
  if (FAAC) FAAC->VerificaReCarregarArquivo();
}

std::string TOrvoECF::NumSerieDoCache() {
  if (FNumSerieCache.empty()) FNumSerieCache = NumSerie();
  return FNumSerieCache;
}

void TOrvoECF::DoVerificaValorGT() {
  auto trava = Travar();
  if (!FAAC) return;
  const std::string serie = NumSerieDoCache();
  int resultado = 0;
  if (VerificarApenasNumeroSerieNoAAC) {
    resultado = FAAC->AchaIndiceECF(serie);
  } else {
    double gt = GrandeTotal();
    resultado = FAAC->VerificarGTECF(serie, gt);
  }
  if (resultado == -1)
    throw EOrvoAAC_NumSerieNaoEncontrado(
        rtl::Format("ECF de Número de série %s não encontrado no Arquivo Auxiliar Criptografado.", {serie}));
  if (resultado == -2) throw EOrvoAAC_ValorGTInvalido("Divergência no Valor do Grande Total.");
}

void TOrvoECF::DoAtualizarValorGT() {
  auto trava = Travar();
  if (!FAAC || VerificarApenasNumeroSerieNoAAC) return;
  try {
    const std::string serie = NumSerieDoCache();
    FAAC->AtualizarValorGT(serie, GrandeTotal());
  } catch (const EOrvoECFSemPapel&) {
    // A printer out of paper does not fail the operation it already carried out.
  }
}

// ---- Fiscal coupon ----

namespace {
// Rounded to n decimals, ties to the even digit.
double ArredondarCasas(double valor, int casas) {
  const double fator = std::pow(10.0, casas);
  return std::nearbyint(valor * fator) / fator;
}
std::string Maiusculas(const std::string& t) { return rtl::Utf8UpperCase(rtl::Trim(t)); }
// CR LF and "|" become line feeds (the footer's line breaks).
std::string QuebrasRodape(const std::string& texto) {
  std::string r = foundation::TrocarQuebrasDeLinha(texto, "\n");
  std::replace(r.begin(), r.end(), '|', '\n');
  return r;
}
std::string SemQuebras(const std::string& texto) {
  std::string r = rtl::TrimRight(texto);
  r.erase(std::remove_if(r.begin(), r.end(), [](char c) { return c == '\r' || c == '\n'; }), r.end());
  return r;
}
// The COO text as a number (0 when the printer gave none); any other text that is no number is
// the printer's unreadable answer.
int32_t NumeroDoCOO(const std::string& coo) { return static_cast<int32_t>(InteiroDaResposta(coo, "NumCupom")); }
template <class Evento, class... Args>
void Disparar(const Evento& evento, Args&&... args) {
  if (evento) evento(std::forward<Args>(args)...);
}
}  // namespace

void TOrvoECF::AbreCupom(const std::string& CPF_CNPJ, const std::string& Nome, const std::string& Endereco,
                         bool ModoPreVenda) {
  auto trava = Travar();
  SetComandoLOG("AbreCupom( " + CPF_CNPJ + ", " + Nome + ", " + Endereco + " )");
  FNumSerieCache.clear();
  DoVerificaValorGT();
  if (RFDAtivo()) FRFD->VerificaParametros();
  Disparar(OnAntesAbreCupom, CPF_CNPJ, Nome, Endereco);
  if (!rtl::Trim(CPF_CNPJ).empty()) IdentificaConsumidor(CPF_CNPJ, Nome, Endereco);
  if (FIdentificarOperador) {
    try {
      IdentificaOperador(Operador());
    } catch (const std::exception&) {
      // The operator is identified again at the next coupon.
    }
  }
  FECF->ModoPreVenda = ModoPreVenda;
  ChamarDriver(OnErrorAbreCupom, [&] { FECF->AbreCupom(); });
  MemoAbreDocumento("abrecupom", CPF_CNPJ, FModelo == ecfNaoFiscal ? "CUPOM NAO FISCAL" : "CUPOM FISCAL", true);
  if (RFDAtivo()) FRFD->AbreCupom();
  Disparar(OnDepoisAbreCupom, CPF_CNPJ, Nome, Endereco);
}

void TOrvoECF::AbreBilhetePassagem(const std::string& Origem, const std::string& Destino, const std::string& Linha,
                                   const std::string& Agencia, TDateTime DataHora, const std::string& Poltrona,
                                   const std::string& Plataforma, devices::TOrvoECFTipoBilhete Tipo,
                                   const std::string& UFDestino, const std::string& PassageiroRG,
                                   const std::string& PassageiroNome, const std::string& PassageiroEnd) {
  auto trava = Travar();
  SetComandoLOG("AbreBilhetePassagem( " + Origem + ", " + Destino + ", " + Linha + ", " + Agencia + ", " +
                rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", DataHora, rtl::BrazilianFormatSettings()) + ", " +
                Poltrona + ", " + Plataforma + ", " + std::to_string(static_cast<int>(Tipo)) + ", " + UFDestino +
                ", " + PassageiroRG + ", " + PassageiroNome + ", " + PassageiroEnd + " )");
  FNumSerieCache.clear();
  DoVerificaValorGT();
  Disparar(OnAntesAbreBilhetePassagem, Origem, Destino, Linha, Agencia, DataHora, Poltrona, Plataforma, Tipo,
           UFDestino, PassageiroRG, PassageiroNome, PassageiroEnd);
  ChamarDriver(OnErrorAbreCupom, [&] {
    FECF->AbreBilhetePassagem(Origem, Destino, Linha, Agencia, DataHora, Poltrona, Plataforma, Tipo, UFDestino,
                              PassageiroRG, PassageiroNome, PassageiroEnd);
  });
  MemoAbreDocumento("abrebilhetepassagem", "", FModelo == ecfNaoFiscal ? "CUPOM NAO FISCAL" : "CUPOM FISCAL", true);
  Disparar(OnDepoisAbreCupom, PassageiroRG, PassageiroNome, PassageiroEnd);
}

void TOrvoECF::IdentificaConsumidor(const std::string& CPF_CNPJ, const std::string& Nome,
                                    const std::string& Endereco) {
  auto trava = Travar();
  FECF->Consumidor().AtribuiConsumidor(CPF_CNPJ, FECF->CodificarPaginaDeCodigoECF(Nome),
                                       FECF->CodificarPaginaDeCodigoECF(Endereco));
}

void TOrvoECF::ArredondarPorQtd(double& Qtd, double ValorUnitario, int32_t Precisao) {
  const int32_t decimais = DecimaisQtd();
  const double fator = std::pow(10.0, -Precisao);
  const double passo = 1 / std::pow(10.0, decimais);
  const int64_t alvo = static_cast<int64_t>(foundation::ArredondarSimples(Qtd * ValorUnitario * fator, 0));
  int64_t atual = foundation::TruncarCorrigido(Qtd * ValorUnitario * fator);
  while (alvo > atual) {
    Qtd = ArredondarCasas(Qtd + passo, decimais);
    atual = foundation::TruncarCorrigido(Qtd * ValorUnitario * fator);
    if (atual > alvo) {
      Qtd = ArredondarCasas(Qtd - passo, decimais);
      break;
    }
  }
}

double TOrvoECF::CalculaTotalItem(double AValorUnitario, double AQtd, int32_t ADecimais, char FlagAT) {
  double total = AValorUnitario * AQtd;
  if (FlagAT >= 'a' && FlagAT <= 'z') FlagAT = static_cast<char>(FlagAT - 'a' + 'A');
  const bool arredondar = FlagAT == 'A' || (FlagAT != 'T' && (Arredonda() || ArredondaItemMFD()));
  if (arredondar) return foundation::ArredondarNBR5891(total, ADecimais, 0.00001);
  if (ArredondaPorQtd()) {
    ArredondarPorQtd(AQtd, AValorUnitario, -ADecimais);
    total = AValorUnitario * AQtd;
  }
  const double fator = std::pow(10.0, ADecimais);
  return static_cast<double>(foundation::TruncarCorrigido(total * fator)) / fator;
}

std::string TOrvoECF::PrepararVendeItem(const std::string& Codigo, const std::string& Descricao,
                                        std::string& AliquotaICMS, double& Qtd, double& ValorUnitario,
                                        double ValorDescontoAcrescimo, std::string& Unidade,
                                        std::string& TipoDescontoAcrescimo, std::string& DescontoAcrescimo,
                                        int32_t CodDepartamento) {
  AliquotaICMS = Maiusculas(AliquotaICMS);
  DescontoAcrescimo = Maiusculas(DescontoAcrescimo);
  if (DescontoAcrescimo.empty()) DescontoAcrescimo = "D";
  if (TipoDescontoAcrescimo.empty()) TipoDescontoAcrescimo = "%";
  if (rtl::Trim(Unidade).empty()) Unidade = "UN";
  Qtd = ArredondarCasas(Qtd, DecimaisQtd());
  ValorUnitario = ArredondarCasas(ValorUnitario, DecimaisPreco());
  SetComandoLOG("VendeItem( " + Codigo + " , " + Descricao + " , " + AliquotaICMS + " , " + TextoLog(Qtd) + " , " +
                TextoLog(ValorUnitario) + " , " + TextoLog(ValorDescontoAcrescimo) + " , " + Unidade + " , " +
                TipoDescontoAcrescimo + " , " + DescontoAcrescimo + " , " + std::to_string(CodDepartamento) + " )");
  RecarregarAAC();
  // Refused before anything reaches the printer.
  if (Qtd <= 0) throw EOrvoECFCMDInvalido("Quantidade deve ser superior a 0.");
  if (ValorUnitario <= 0) throw EOrvoECFCMDInvalido("Valor Unitario deve ser superior a 0.");
  if (ValorDescontoAcrescimo < 0) throw EOrvoECFCMDInvalido("ValorDescontoAcrescimo deve ser positivo");
  if (AliquotaICMS.empty()) throw EOrvoECFCMDInvalido("Aliquota de ICMS não pode ser vazia.");
  if (DescontoAcrescimo[0] != 'A' && DescontoAcrescimo[0] != 'D')
    throw EOrvoECFCMDInvalido("DescontoAcrescimo deve ser \"A\"-Acrescimo, ou \"D\"-Desconto");
  if (TipoDescontoAcrescimo[0] != '%' && TipoDescontoAcrescimo[0] != '$')
    throw EOrvoECFCMDInvalido("TipoDescontoAcrescimo deve ser \"%\"-Porcentagem, ou \"$\"-Valor");
  std::string aliquotaImpressora = AliquotaICMS;
  FECF->AchaICMSAliquota(aliquotaImpressora);
  if (ArredondaPorQtd() && !FECF->Arredonda()) ArredondarPorQtd(Qtd, ValorUnitario, -2);
  Disparar(OnAntesVendeItem, Codigo, Descricao, aliquotaImpressora, Qtd, ValorUnitario, ValorDescontoAcrescimo,
           Unidade, TipoDescontoAcrescimo, DescontoAcrescimo);
  return aliquotaImpressora;
}

void TOrvoECF::ConcluirVendeItem(const std::string& Codigo, const std::string& Descricao,
                                 const std::string& AliquotaICMS, double Qtd, double ValorUnitario,
                                 double ValorDescontoAcrescimo, const std::string& Unidade,
                                 const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo) {
  DoAtualizarValorGT();
  if (RFDAtivo()) {
    // The record file takes the discount (negative) or surcharge of the item as an amount.
    double valor = TipoDescontoAcrescimo == "%" ? ArredondarCentavos(Qtd * ValorUnitario * ValorDescontoAcrescimo / 100)
                                                : ValorDescontoAcrescimo;
    if (rtl::Utf8UpperCase(DescontoAcrescimo) != "A") valor = -valor;
    FRFD->VendeItem(Codigo, Descricao, Qtd, ValorUnitario, Unidade, valor, AliquotaICMS);
  }
  if (FMemo->EmUso())
    FMemo->Item(Codigo, Descricao, AliquotaICMS, Qtd, ValorUnitario, ValorDescontoAcrescimo, Unidade,
                TipoDescontoAcrescimo, DescontoAcrescimo, Arredonda());
  Disparar(OnDepoisVendeItem, Codigo, Descricao, AliquotaICMS, Qtd, ValorUnitario, ValorDescontoAcrescimo, Unidade,
           TipoDescontoAcrescimo, DescontoAcrescimo);
}

void TOrvoECF::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaICMS,
                         double Qtd, double ValorUnitario, double ValorDescontoAcrescimo, const std::string& Unidade,
                         const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                         int32_t CodDepartamento) {
  auto trava = Travar();
  std::string aliquota = AliquotaICMS, unidade = Unidade, tipo = TipoDescontoAcrescimo, descAcres = DescontoAcrescimo;
  const std::string aliquotaImpressora = PrepararVendeItem(Codigo, Descricao, aliquota, Qtd, ValorUnitario,
                                                           ValorDescontoAcrescimo, unidade, tipo, descAcres,
                                                           CodDepartamento);
  ChamarDriver(OnErrorVendeItem, [&] {
    FECF->VendeItem(Codigo, FECF->CodificarPaginaDeCodigoECF(Descricao), aliquotaImpressora, Qtd, ValorUnitario,
                    ValorDescontoAcrescimo, unidade, tipo, descAcres, CodDepartamento);
  });
  ConcluirVendeItem(Codigo, Descricao, aliquota, Qtd, ValorUnitario, ValorDescontoAcrescimo, unidade, tipo, descAcres);
}

void TOrvoECF::VendeItemEx(TOrvoECFVendeItemEx Item) {
  auto trava = Travar();
  const std::string aliquota_chamador = Item.AliquotaICMS;
  std::string aliquota = aliquota_chamador;
  const std::string aliquotaImpressora =
      PrepararVendeItem(Item.Codigo, Item.Descricao, aliquota, Item.Qtd, Item.ValorUnitario,
                        Item.ValorDescontoAcrescimo, Item.Unidade, Item.TipoDescontoAcrescimo, Item.DescontoAcrescimo,
                        Item.CodDepartamento);
  if (Item.CasasDecimaisQtde == 0) Item.CasasDecimaisQtde = DecimaisQtd();
  if (Item.CasasDecimaisValor == 0) Item.CasasDecimaisValor = DecimaisPreco();
  if (Item.ArredondaTrunca != 'A' && Item.ArredondaTrunca != 'T') Item.ArredondaTrunca = Arredonda() ? 'A' : 'T';
  const std::string descricao = Item.Descricao;
  TOrvoECFVendeItemEx paraImpressora = Item;
  paraImpressora.Descricao = FECF->CodificarPaginaDeCodigoECF(descricao);
  paraImpressora.AliquotaICMS = aliquotaImpressora;
  ChamarDriver(OnErrorVendeItem, [&] { FECF->VendeItemEx(paraImpressora); });
  ConcluirVendeItem(Item.Codigo, descricao, aliquota, Item.Qtd, Item.ValorUnitario, Item.ValorDescontoAcrescimo,
                    Item.Unidade, Item.TipoDescontoAcrescimo, Item.DescontoAcrescimo);
}

void TOrvoECF::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                             const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  auto trava = Travar();
  std::string descAcres = rtl::Utf8UpperCase(DescontoAcrescimo);
  if (descAcres.empty()) descAcres = "D";
  const std::string tipo = TipoDescontoAcrescimo.empty() ? "%" : TipoDescontoAcrescimo;
  SetComandoLOG("DescontoAcrescimoItemAnterior( " + TextoLog(ValorDescontoAcrescimo) + " , " + descAcres + " , " +
                tipo + " , " + std::to_string(NumItem) + " )");
  RecarregarAAC();
  if (ValorDescontoAcrescimo <= 0) throw EOrvoECFCMDInvalido("ValorDescontoAcrescimo deve ser positivo");
  if (descAcres[0] != 'A' && descAcres[0] != 'D')
    throw EOrvoECFCMDInvalido("DescontoAcrescimo deve ser \"A\"-Acrescimo, ou \"D\"-Desconto");
  if (tipo[0] != '%' && tipo[0] != '$')
    throw EOrvoECFCMDInvalido("TipoDescontoAcrescimo deve ser \"%\"-Porcentagem, ou \"$\"-Valor");
  FECF->DescontoAcrescimoItemAnterior(ValorDescontoAcrescimo, descAcres, tipo, NumItem);
  if (descAcres != "D") DoAtualizarValorGT();
  if (FMemo->EmUso()) {
    FMemo->Operacao = "descontoacrescimoitemanterior";
    FMemo->AdicionaLinhas(std::string(descAcres == "D" ? "DESCONTO" : "ACRESCIMO") + " " +
                          foundation::FormatarNumeroBrasil(ValorDescontoAcrescimo, "##,##0.00"));
  }
}

void TOrvoECF::CancelaItemVendido(int32_t NumItem) {
  auto trava = Travar();
  SetComandoLOG("CancelaItemVendido( " + std::to_string(NumItem) + " )");
  RecarregarAAC();
  Disparar(OnAntesCancelaItemVendido, NumItem);
  ChamarDriver(OnErrorCancelaItemVendido, [&] { FECF->CancelaItemVendido(NumItem); });
  if (RFDAtivo()) FRFD->CancelaItemVendido(NumItem);
  if (FMemo->EmUso()) {
    FMemo->Operacao = "cancelaitemvendido";
    FMemo->AdicionaLinhas("<b>CANCELADO ITEM:</b> " + foundation::InteiroComZeros(NumItem, 3));
  }
  Disparar(OnDepoisCancelaItemVendido, NumItem);
}

void TOrvoECF::CancelaItemVendidoParcial(int32_t NumItem, double Quantidade) {
  auto trava = Travar();
  SetComandoLOG("CancelaItemVendidoParcial");
  RecarregarAAC();
  FECF->CancelaItemVendidoParcial(NumItem, Quantidade);
  if (FMemo->EmUso()) {
    FMemo->Operacao = "cancelaitemvendidoparcial";
    FMemo->AdicionaLinhas("<b>CANC PARCIAL DE ITEM:</b> " + foundation::InteiroComZeros(NumItem, 3));
  }
}

void TOrvoECF::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto) {
  auto trava = Travar();
  SetComandoLOG("CancelaDescontoAcrescimoItem");
  RecarregarAAC();
  FECF->CancelaDescontoAcrescimoItem(NumItem, TipoAcrescimoDesconto);
}

void TOrvoECF::CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto) {
  auto trava = Travar();
  SetComandoLOG("CancelaDescontoAcrescimoSubTotal");
  RecarregarAAC();
  FECF->CancelaDescontoAcrescimoSubTotal(TipoAcrescimoDesconto);
}

void TOrvoECF::LegendaInmetroProximoItem() {
  auto trava = Travar();
  SetComandoLOG("LegendaInmetroProximoItem");
  FECF->LegendaInmetroProximoItem();
}

void TOrvoECF::CancelaImpressaoCheque() {
  auto trava = Travar();
  SetComandoLOG("CancelaImpressaoCheque");
  FECF->CancelaImpressaoCheque();
}

void TOrvoECF::SubtotalizaCupom(double DescontoAcrescimo, const std::string& MensagemRodape) {
  auto trava = Travar();
  DescontoAcrescimo = ArredondarCentavos(DescontoAcrescimo);
  FMensagemRodape = QuebrasRodape(MensagemRodape);
  SetComandoLOG("SubtotalizaCupom( " + TextoLog(DescontoAcrescimo) + " , " + FMensagemRodape + " )");
  const double subtotal = FMemo->EmUso() ? Subtotal() + DescontoAcrescimo : 0;
  RecarregarAAC();
  FECF->ModoPreVenda = false;
  Disparar(OnAntesSubtotalizaCupom, DescontoAcrescimo, MensagemRodape);
  ChamarDriver(OnErrorSubtotalizaCupom, [&] { FECF->SubtotalizaCupom(DescontoAcrescimo, FMensagemRodape); });
  if (RFDAtivo()) FRFD->SubTotalizaCupom(DescontoAcrescimo);
  if (DescontoAcrescimo > 0) DoAtualizarValorGT();
  if (FMemo->EmUso()) {
    FMemo->SubTotalPagto = subtotal;
    FMemo->Subtotaliza(DescontoAcrescimo);
  }
  Disparar(OnDepoisSubtotalizaCupom, DescontoAcrescimo, FMensagemRodape);
}

namespace {
// The payment method of a code, refused when unknown or when it cannot take the linked receipt
// asked for.
TOrvoECFFormaPagamento& FormaDoPagamento(TOrvoECFClass& ecf, const std::string& codigo, bool vinculado) {
  TOrvoECFFormaPagamento* forma = ecf.AchaFPGIndice(codigo);
  if (!forma) throw EOrvoECFErro(rtl::Format("Forma de Pagamento: %s inválida", {codigo}));
  if (vinculado && !forma->PermiteVinculado)
    throw EOrvoECFErro(rtl::Format("Forma de Pagamento: %s \nnão permite Cupom Vinculado", {codigo}));
  return *forma;
}
}  // namespace

void TOrvoECF::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                               bool ImprimeVinculado, int32_t CodMeioPagamento) {
  auto trava = Travar();
  const std::string codigo = rtl::Trim(CodFormaPagto);
  const std::string observacao = SemQuebras(Observacao);
  Valor = ArredondarCentavos(Valor);
  SetComandoLOG("EfetuaPagamento( " + codigo + " , " + TextoLog(Valor) + " , " + observacao + ", " +
                (ImprimeVinculado ? "-1" : "0") + ", " + std::to_string(CodMeioPagamento) + " )");
  const double pago = FMemo->EmUso() ? TotalPago() + Valor : 0;
  RecarregarAAC();
  const TOrvoECFFormaPagamento& forma = FormaDoPagamento(*FECF, codigo, ImprimeVinculado);
  Disparar(OnAntesEfetuaPagamento, codigo, Valor, observacao, ImprimeVinculado);
  ChamarDriver(OnErrorEfetuaPagamento,
               [&] { FECF->EfetuaPagamento(codigo, Valor, observacao, ImprimeVinculado, CodMeioPagamento); });
  if (RFDAtivo()) FRFD->EfetuaPagamento(forma.Descricao, Valor);
  if (FMemo->EmUso()) {
    FMemo->TotalPago = pago;
    FMemo->EfetuaPagamento(forma.Descricao, observacao, Valor);
  }
  Disparar(OnDepoisEfetuaPagamento, codigo, Valor, observacao, ImprimeVinculado);
}

void TOrvoECF::EstornaPagamento(const std::string& CodFormaPagtoEstornar, const std::string& CodFormaPagtoEfetivar,
                                double Valor, const std::string& Observacao) {
  auto trava = Travar();
  const std::string estornar = rtl::Trim(CodFormaPagtoEstornar);
  const std::string observacao = SemQuebras(Observacao);
  Valor = ArredondarCentavos(Valor);
  SetComandoLOG("EstornaPagamento( " + estornar + ", " + CodFormaPagtoEfetivar + ", " + TextoLog(Valor) + " , " +
                observacao + " )");
  RecarregarAAC();
  FECF->EstornaPagamento(estornar, CodFormaPagtoEfetivar, Valor, observacao);
}

std::string TOrvoECF::ComporRodape(const std::string& Observacao) {
  std::string texto = Observacao.empty() ? FMensagemRodape : Observacao;
  TOrvoECFConsumidor& consumidor = FECF->Consumidor();
  std::string partes;
  if (!consumidor.Documento().empty()) partes += "|CPF/CNPJ consumidor: " + consumidor.Documento();
  if (!consumidor.Nome().empty()) partes += "|Nome: " + consumidor.Nome();
  if (!consumidor.Endereco().empty()) partes += "|Endereco: " + consumidor.Endereco();
  if (!consumidor.Enviado() && !FECF->IdentificaConsumidorRodape) {
    texto += partes;
  } else if (FECF->IdentificaConsumidorRodape && FMemo->EmUso() && !partes.empty()) {
    // The printer puts the consumer in its footer itself: the memo roll shows it.
    FMemo->AdicionaLinhas(foundation::FatiarEmLinhas(
        rtl::Trim(FECF->DecodificarPaginaDeCodigoECF(QuebrasRodape(partes))), FMemo->Colunas, 8));
  }
  if (!rtl::Trim(texto).empty()) texto = QuebrasRodape(texto);
  const std::string paf = rtl::Trim(GetRodapePaf());
  if (!paf.empty()) texto = paf + "\n" + texto;
  if (FECF->NumMaxLinhasRodape > 0) texto = foundation::FatiarEmLinhas(texto, FECF->Colunas, FECF->NumMaxLinhasRodape);
  return texto;
}

void TOrvoECF::FechaCupom(const std::string& Observacao, int32_t IndiceBMP) {
  auto trava = Travar();
  const std::string texto = ComporRodape(Observacao);
  SetComandoLOG("FechaCupom( " + texto + " )");
  RecarregarAAC();
  Disparar(OnAntesFechaCupom, texto, IndiceBMP);
  ChamarDriver(OnErrorFechaCupom, [&] { FECF->FechaCupom(DecodificarTagsFormatacao(texto, true), IndiceBMP); });
  if (RFDAtivo()) FRFD->FechaCupom();
  if (FMemo->EmUso()) {
    FMemo->Operacao = "fechacupom";
    FMemo->AdicionaLinhas(foundation::FatiarEmLinhas(texto, FMemo->Colunas, FECF->NumMaxLinhasRodape) + "\r\n" +
                          FMemo->Rodape);
  }
  Disparar(OnDepoisFechaCupom, texto, IndiceBMP);
  LimparCupom();
}

void TOrvoECF::LimparCupom() {
  FMensagemRodape.clear();
  FECF->Consumidor().Zera();
  FECF->InfoRodapeCupom().Clear();
}

void TOrvoECF::CancelaCupom(int32_t NumCOOCancelar) {
  auto trava = Travar();
  SetComandoLOG("CancelaCupom");
  RecarregarAAC();
  if (RFDAtivo()) FRFD->VerificaParametros();
  const TLeituraCancelamento antes = LerParaCancelamento();
  // The coupon the printer cancels: the one asked for, else the last one.
  const int32_t cooCancelado =
      NumCOOCancelar > 0 ? NumCOOCancelar : (RFDAtivo() ? static_cast<int32_t>(ContadorRFD(NumCupom())) : 0);
  Disparar(OnAntesCancelaCupom);
  ChamarDriver(OnErrorCancelaCupom, [&] { FECF->CancelaCupom(NumCOOCancelar); });
  if (RFDAtivo()) FRFD->CancelaCupom(cooCancelado);
  DoAtualizarValorGT();
  LimparCupom();
  if (FMemo->EmUso()) MemoCancelamento("cancelacupom", antes, false);
  Disparar(OnDepoisCancelaCupom);
}

void TOrvoECF::MemoAbreDocumento(const std::string& operacao, const std::string& CPF_CNPJ, const std::string& titulo,
                                 bool cabecalhoItens) {
  if (!FMemo->EmUso()) return;
  FMemo->Operacao = operacao;
  FMemo->IniciaDocumento();
  if (!rtl::Trim(CPF_CNPJ).empty()) {
    FMemo->AdicionaLinhas(rtl::Utf8Copy("CPF/CNPJ Consumidor: " + CPF_CNPJ, 1, FMemo->Colunas));
    FMemo->AdicionaLinhas("<hr>");
  }
  FMemo->Titulo(titulo);
  if (cabecalhoItens) FMemo->AdicionaLinhas(FMemo->CabItens);
}

TOrvoECF::TLeituraCancelamento TOrvoECF::LerParaCancelamento() {
  TLeituraCancelamento leitura;
  if (FMemo->EmUso()) {
    leitura.Estado = Estado();
    leitura.Valor = Subtotal();
    leitura.COO = foundation::InteiroComZeros(NumeroDoCOO(NumCupom()), 6);
  }
  return leitura;
}

void TOrvoECF::MemoCancelamento(const std::string& operacao, const TLeituraCancelamento& antes, bool naoFiscal) {
  const TOrvoECFEstado EstadoAntes = antes.Estado;
  const double Valor = antes.Valor;
  const std::string& COO = antes.COO;
  FMemo->Operacao = operacao;
  const bool aberto = naoFiscal ? EstadoAntes == devices::estNaoFiscal
                                : (EstadoAntes == devices::estVenda || EstadoAntes == devices::estPagamento);
  auto titulos = [&] {
    if (naoFiscal) {
      FMemo->Titulo("* COMPROVANTE NÃO-FISCAL *");
      FMemo->Titulo("***      CANCELADO     ***");
    } else {
      FMemo->Titulo("*** CUPOM CANCELADO ***");
    }
  };
  if (aberto) {
    titulos();
    if (!naoFiscal && EstadoAntes == devices::estVenda)
      FMemo->AdicionaLinhas("<table width=100%><tr><td align=left>TOTAL R$</td><td align=right><b>" +
                            foundation::FormatarNumeroBrasil(Valor, "###,##0.00") + "</b></td></tr></table>");
    FMemo->AdicionaLinhas(FMemo->Rodape);
    return;
  }
  FMemo->IniciaDocumento();
  titulos();
  FMemo->AdicionaLinhas(std::string("<table width=100%><tr><td align=left>") +
                        (naoFiscal ? "COO do CNF Cancelado:" : "COO do Cupom Cancelado:") +
                        "</td><td align=right><b>" + COO + "</b></td></tr></table>\r\n\r\n" +
                        "<table width=100%><tr><td align=left>Valor da Operacao  R$:</td><td align=right><b>" +
                        foundation::FormatarNumeroBrasil(Valor, "#,###,##0.00") + "</b></td></tr></table>\r\n\r\n" +
                        FMemo->Rodape);
}

// ---- Non-fiscal receipts and cash movements ----

void TOrvoECF::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome, const std::string& Endereco) {
  auto trava = Travar();
  SetComandoLOG("AbreNaoFiscal( " + CPF_CNPJ + "," + Nome + "," + Endereco + " )");
  FNumSerieCache.clear();
  DoVerificaValorGT();
  if (RFDAtivo()) FRFD->VerificaParametros();
  Disparar(OnAntesAbreNaoFiscal, CPF_CNPJ, Nome, Endereco);
  ChamarDriver(OnErrorAbreNaoFiscal, [&] { FECF->AbreNaoFiscal(CPF_CNPJ, Nome, Endereco); });
  MemoAbreDocumento("abrenaofiscal", CPF_CNPJ, "CUPOM NAO FISCAL", false);
  if (RFDAtivo() && !FRegistrouRFDCNF) {
    FRFD->Documento("CN");
    FRegistrouRFDCNF = true;
  }
  Disparar(OnDepoisAbreNaoFiscal, CPF_CNPJ, Nome, Endereco);
}

void TOrvoECF::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs) {
  auto trava = Travar();
  const std::string codigo = rtl::Trim(CodCNF);
  Valor = ArredondarCentavos(Valor);
  const std::string obs = rtl::TrimRight(Obs);
  SetComandoLOG("RegistraItemNaoFiscal( " + codigo + " , " + TextoLog(Valor) + " , " + obs + " )");
  TOrvoECFComprovanteNaoFiscal* cnf = FECF->AchaCNFIndice(codigo);
  if (!cnf) throw EOrvoECFErro(rtl::Format("Comprovante não fiscal: %s inválido", {codigo}));
  const std::string descricao = cnf->Descricao;
  FECF->RegistraItemNaoFiscal(codigo, Valor, obs);
  DoAtualizarValorGT();
  if (FMemo->EmUso()) {
    // Under the name of the operation before it.
    ++FMemo->Itens;
    std::string linha = "<table width=100%><tr><td align=left>" + foundation::InteiroComZeros(FMemo->Itens, 3) +
                        "</td><td align=left>" + descricao + "</td><td align=right>" +
                        foundation::FormatarNumeroBrasil(Valor, "#,###,##0.00") + "</td></tr></table>";
    if (!rtl::Trim(obs).empty()) linha += "\r\n" + obs;
    FMemo->AdicionaLinhas(linha);
  }
}

void TOrvoECF::CancelaItemNaoFiscal(int32_t AItem) {
  auto trava = Travar();
  SetComandoLOG("CancelaItemNaoFiscal");
  Disparar(OnAntesCancelaItemNaoFiscal, AItem);
  ChamarDriver(OnErrorCancelaItemNaoFiscal, [&] { FECF->CancelaItemNaoFiscal(AItem); });
  if (FMemo->EmUso()) {
    FMemo->Operacao = "CancelaItemNaoFiscal";
    FMemo->AdicionaLinhas("<b>CANCELADO ITEM:</b> " + foundation::InteiroComZeros(AItem, 3));
  }
  Disparar(OnDepoisCancelaItemNaoFiscal, AItem);
}

void TOrvoECF::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string& MensagemRodape) {
  auto trava = Travar();
  DescontoAcrescimo = ArredondarCentavos(DescontoAcrescimo);
  FMensagemRodape = QuebrasRodape(MensagemRodape);
  SetComandoLOG("SubtotalizaNaoFiscal( " + TextoLog(DescontoAcrescimo) + " , " + FMensagemRodape + " )");
  const double subtotal = FMemo->EmUso() ? Subtotal() + DescontoAcrescimo : 0;
  Disparar(OnAntesSubtotalizaNaoFiscal, DescontoAcrescimo, MensagemRodape);
  ChamarDriver(OnErrorSubtotalizaNaoFiscal, [&] { FECF->SubtotalizaNaoFiscal(DescontoAcrescimo, FMensagemRodape); });
  if (DescontoAcrescimo > 0) DoAtualizarValorGT();
  if (FMemo->EmUso()) {
    FMemo->SubTotalPagto = subtotal;
    FMemo->Subtotaliza(DescontoAcrescimo);
  }
  Disparar(OnDepoisSubtotalizaNaoFiscal, DescontoAcrescimo, MensagemRodape);
}

void TOrvoECF::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                        bool ImprimeVinculado) {
  auto trava = Travar();
  const std::string codigo = rtl::Trim(CodFormaPagto);
  const std::string observacao = SemQuebras(Observacao);
  Valor = ArredondarCentavos(Valor);
  SetComandoLOG("EfetuaPagamentoNaoFiscal( " + codigo + " , " + TextoLog(Valor) + " , " + observacao + ", " +
                (ImprimeVinculado ? "-1" : "0") + " )");
  const double pago = FMemo->EmUso() ? TotalPago() + Valor : 0;
  const TOrvoECFFormaPagamento& forma = FormaDoPagamento(*FECF, codigo, ImprimeVinculado);
  Disparar(OnAntesEfetuaPagamentoNaoFiscal, codigo, Valor, observacao, ImprimeVinculado);
  ChamarDriver(OnErrorEfetuaPagamentoNaoFiscal,
               [&] { FECF->EfetuaPagamentoNaoFiscal(codigo, Valor, observacao, ImprimeVinculado); });
  if (RFDAtivo()) FRFD->EfetuaPagamento(forma.Descricao, Valor);
  if (FMemo->EmUso()) {
    FMemo->TotalPago = pago;
    FMemo->EfetuaPagamento(forma.Descricao, observacao, Valor);
  }
  Disparar(OnDepoisEfetuaPagamentoNaoFiscal, codigo, Valor, observacao, ImprimeVinculado);
}

void TOrvoECF::FechaNaoFiscal(const std::string& Observacao, int32_t IndiceBMP) {
  auto trava = Travar();
  const std::string texto = QuebrasRodape(rtl::TrimRight(Observacao.empty() ? FMensagemRodape : Observacao));
  SetComandoLOG("FechaNaoFiscal( " + texto + " )");
  Disparar(OnAntesFechaNaoFiscal, texto, IndiceBMP);
  ChamarDriver(OnErrorFechaNaoFiscal,
               [&] { FECF->FechaNaoFiscal(FECF->CodificarPaginaDeCodigoECF(texto), IndiceBMP); });
  LimparCupom();
  if (FMemo->EmUso()) {
    FMemo->Operacao = "fechanaofiscal";
    FMemo->AdicionaLinhas(foundation::FatiarEmLinhas(texto, FMemo->Colunas, 8) + "\r\n" + FMemo->Rodape);
  }
  Disparar(OnDepoisFechaNaoFiscal, texto, IndiceBMP);
}

void TOrvoECF::CancelaNaoFiscal() {
  auto trava = Travar();
  SetComandoLOG("CancelaNaoFiscal");
  const TLeituraCancelamento antes = LerParaCancelamento();
  Disparar(OnAntesCancelaNaoFiscal);
  ChamarDriver(OnErrorCancelaNaoFiscal, [&] { FECF->CancelaNaoFiscal(); });
  if (RFDAtivo()) FRFD->Documento("NC");
  if (FMemo->EmUso()) MemoCancelamento("CancelaNaoFiscal", antes, true);
  Disparar(OnDepoisCancelaNaoFiscal);
}

void TOrvoECF::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                 const std::string& Obs, int32_t IndiceBMP) {
  auto trava = Travar();
  // A flag left by an earlier receipt would keep this one out of the record file.
  FRegistrouRFDCNF = false;
  rtl::ScopeExit limpar([this]() noexcept { FRegistrouRFDCNF = false; });
  const std::string codigo = rtl::Trim(CodCNF), forma = rtl::Trim(CodFormaPagto), obs = rtl::TrimRight(Obs);
  Valor = ArredondarCentavos(Valor);
  SetComandoLOG("NaoFiscalCompleto(" + codigo + " , " + TextoLog(Valor) + " , " + forma + " , " + obs + " )");
  FNumSerieCache.clear();
  DoVerificaValorGT();
  if (RFDAtivo()) FRFD->VerificaParametros();
  FECF->NaoFiscalCompleto(codigo, Valor, forma, obs, IndiceBMP);
  if (RFDAtivo() && !FRegistrouRFDCNF) FRFD->Documento("CN");
}

void TOrvoECF::Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                       const std::string& DescricaoFPG, int32_t IndiceBMP) {
  MovimentoDeCaixa(true, Valor, Obs, DescricaoCNF, DescricaoFPG, IndiceBMP);
}

void TOrvoECF::Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                          const std::string& DescricaoFPG, int32_t IndiceBMP) {
  MovimentoDeCaixa(false, Valor, Obs, DescricaoCNF, DescricaoFPG, IndiceBMP);
}

void TOrvoECF::MovimentoDeCaixa(bool sangria, double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                                const std::string& DescricaoFPG, int32_t IndiceBMP) {
  auto trava = Travar();
  Valor = ArredondarCentavos(Valor);
  const std::string obs = rtl::TrimRight(Obs);
  const std::string cnf = DescricaoCNF.empty() ? (sangria ? "SANGRIA" : "SUPRIMENTO") : DescricaoCNF;
  const std::string fpg = DescricaoFPG.empty() ? "DINHEIRO" : DescricaoFPG;
  SetComandoLOG(std::string(sangria ? "Sangria( " : "Suprimento( ") + TextoLog(Valor) + ", " + obs + ", " + cnf + ", " +
                fpg + " )");
  RecarregarAAC();
  Disparar(sangria ? OnAntesSangria : OnAntesSuprimento, Valor, obs, cnf, fpg);
  ChamarDriver(sangria ? OnErrorSangria : OnErrorSuprimento, [&] {
    if (sangria)
      FECF->Sangria(Valor, obs, cnf, fpg, IndiceBMP);
    else
      FECF->Suprimento(Valor, obs, cnf, fpg, IndiceBMP);
  });
  Disparar(sangria ? OnDepoisSangria : OnDepoisSuprimento, Valor, obs, cnf, fpg);
}

int32_t TOrvoECF::EstornaCCD(bool Todos) {
  auto trava = Travar();
  SetComandoLOG(std::string("EstornaCCD( ") + (Todos ? "-1" : "0") + " )");
  RecarregarAAC();
  const int32_t coo = FMemo->EmUso() ? NumeroDoCOO(NumCupom()) : -1;
  Disparar(OnAntesCancelaNaoFiscal);
  int32_t estornados = 0;
  ChamarDriver(OnErrorCancelaNaoFiscal, [&] { estornados = FECF->EstornaCCD(Todos); });
  if (FMemo->EmUso()) {
    FMemo->Operacao = "EstornaCCD";
    for (int32_t i = 1; i <= estornados; ++i) {
      FMemo->Titulo("*** ESTORNO de CCD  ****");
      FMemo->AdicionaLinhas("       COO: " + foundation::InteiroComZeros(coo - i + 1, 6));
      FMemo->AdicionaLinhas(FMemo->Rodape);
    }
  }
  Disparar(OnDepoisCancelaNaoFiscal);
  return estornados;
}

}  // namespace orvo::ecf
