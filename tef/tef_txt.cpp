#include "tef/tef_txt.h"

#include <algorithm>

#include <cstdlib>
#include <mutex>

#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_banese.h"
#include "tef/tef_cappta.h"
#include "tef/tef_clidtef.h"
#include "tef/tef_clisitef.h"
#include "tef/tef_vespague.h"
#include "tef/tef_paygo.h"
#include "tef/tef_paygoweb.h"
#include "tef/tef_scope_getcard.h"
#include "tef/tef_ticketcar.h"

namespace orvo::tef {

// ---- TOrvoTEFDReq -----------------------------------------------------------------------------

TOrvoTEFDReq::TOrvoTEFDReq() { Clear(); }

void TOrvoTEFDReq::Clear() {
  fConteudo.Clear();
  fAgencia = fAgenciaDC = fBanco = fCheque = fChequeDC = fCMC7 = fCodigoAutorizacaoTransacao = fConta = fContaDC = "";
  fDataCheque = fDataHoraTransacaoComprovante = 0;
  fDocumentoPessoa = fFinalizacao = fHeader = fNSU = fRede = fDocumentoVinculado = "";
  fID = fMoeda = 0;
  fTipoPessoa = 'F';
  fValorTotal = 0;
}

void TOrvoTEFDReq::GravaInformacao(int Identificacao, int Sequencia, std::string_view Informacao) {
  fConteudo.GravaInformacao(Identificacao, Sequencia, Informacao);
}

void TOrvoTEFDReq::Texto(int Identificacao, std::string& AField, std::string_view AValor) {
  AField = std::string(AValor);
  fConteudo.GravaInformacao(Identificacao, 0, AField);
}

void TOrvoTEFDReq::SetHeader(std::string_view AValor) { Texto(0, fHeader, AValor); }

void TOrvoTEFDReq::SetID(int32_t AValor) {
  fID = AValor;
  fInformacao.SetAsInteger(AValor);
  fConteudo.GravaInformacao(1, 0, fInformacao);
}

void TOrvoTEFDReq::SetDocumentoVinculado(std::string_view AValor) {
  fDocumentoVinculado = std::string(AValor);
  std::string digitos;
  for (char c : AValor)
    if (c >= '0' && c <= '9') digitos += c;
  fConteudo.GravaInformacao(2, 0, digitos);
}

void TOrvoTEFDReq::SetValorTotal(double AValor) {
  fValorTotal = AValor;
  fInformacao.SetAsFloat(AValor);
  fConteudo.GravaInformacao(3, 0, fInformacao);
}

void TOrvoTEFDReq::SetMoeda(int32_t AValor) {
  fMoeda = AValor;
  fConteudo.GravaInformacao(4, 0, std::to_string(AValor));
}

void TOrvoTEFDReq::SetCMC7(std::string_view AValor) { Texto(5, fCMC7, AValor); }

void TOrvoTEFDReq::SetTipoPessoa(char AValor) {
  fTipoPessoa = AValor;
  fConteudo.GravaInformacao(6, 0, std::string(1, AValor));
}

void TOrvoTEFDReq::SetDocumentoPessoa(std::string_view AValor) { Texto(7, fDocumentoPessoa, AValor); }

void TOrvoTEFDReq::SetDataCheque(rtl::TDateTime AValor) {
  fDataCheque = AValor;
  fInformacao.SetAsDate(AValor);
  fConteudo.GravaInformacao(8, 0, fInformacao);
}

void TOrvoTEFDReq::SetRede(std::string_view AValor) { Texto(10, fRede, AValor); }
void TOrvoTEFDReq::SetNSU(std::string_view AValor) { Texto(12, fNSU, rtl::Trim(AValor)); }
void TOrvoTEFDReq::SetCodigoAutorizacaoTransacao(std::string_view AValor) {
  Texto(13, fCodigoAutorizacaoTransacao, rtl::Trim(AValor));
}

void TOrvoTEFDReq::SetDataHoraTransacaoComprovante(rtl::TDateTime AValor) {
  fDataHoraTransacaoComprovante = AValor;
  fInformacao.SetAsDate(AValor);
  fConteudo.GravaInformacao(22, 0, fInformacao);
  fInformacao.SetAsTime(AValor);
  fConteudo.GravaInformacao(23, 0, fInformacao);
}

void TOrvoTEFDReq::SetFinalizacao(std::string_view AValor) { Texto(27, fFinalizacao, AValor); }
void TOrvoTEFDReq::SetBanco(std::string_view AValor) { Texto(33, fBanco, AValor); }
void TOrvoTEFDReq::SetAgencia(std::string_view AValor) { Texto(34, fAgencia, AValor); }
void TOrvoTEFDReq::SetAgenciaDC(std::string_view AValor) { Texto(35, fAgenciaDC, AValor); }
void TOrvoTEFDReq::SetConta(std::string_view AValor) { Texto(36, fConta, AValor); }
void TOrvoTEFDReq::SetContaDC(std::string_view AValor) { Texto(37, fContaDC, AValor); }
void TOrvoTEFDReq::SetCheque(std::string_view AValor) { Texto(38, fCheque, AValor); }
void TOrvoTEFDReq::SetChequeDC(std::string_view AValor) { Texto(39, fChequeDC, AValor); }

// ---- TOrvoTEFDRespTXT -------------------------------------------------------------------------

std::string SemAspas(std::string texto) {
  if (!texto.empty() && texto.front() == '"') texto.erase(0, 1);
  if (!texto.empty() && texto.back() == '"') texto.pop_back();
  return texto;
}

std::string Trecho(std::string_view texto, size_t inicio, size_t n) {
  return inicio >= 1 && inicio - 1 < texto.size() ? std::string(texto.substr(inicio - 1, n)) : std::string();
}

void TOrvoTEFDRespTXT::ConteudoToProperty() {
  DataHoraTransacaoComprovante = 0;
  ImagemComprovante1aVia.Clear();
  ImagemComprovante2aVia.Clear();
  bool temParcelas = false;

  for (int i = 0; i < FConteudo.Count(); ++i) {
    TOrvoTEFLinha& linha = FConteudo.Linha(i);
    const foundation::TOrvoInformacao& info = linha.Informacao();
    const std::string& texto = info.AsString();
    const int seq = linha.Sequencia();
    // A garbled key would put its value in another field (or in none, leaving it 0).
    if (!linha.ChaveLegivel()) {
      if (rtl::Trim(linha.Linha()).empty()) continue;
      throw foundation::EOrvoInformacaoInvalida("chave da linha", rtl::Trim(linha.Linha()));
    }
    switch (linha.Identificacao()) {
      case 0: Header = texto; break;
      case 1: ID = info.LerInteiro(); break;
      case 2: DocumentoVinculado = texto; break;
      case 3: ValorTotal = info.LerValor(); break;
      case 4: Moeda = info.LerInteiro(); break;
      case 5: CMC7 = texto; break;
      case 6: TipoPessoa = texto.empty() ? ' ' : texto[0]; break;
      case 7: DocumentoPessoa = texto; break;
      case 8: DataCheque = info.LerData(); break;
      case 9: StatusTransacao = texto; break;
      case 10:
        switch (seq) {
          case 0: Rede = texto; break;
          case 1: NFCeSAT.CNPJCredenciadora = texto; break;
          case 2: NFCeSAT.Bandeira = texto; break;
          case 3: CodigoBandeiraPadrao = texto; break;
          case 4: BIN = texto; break;
          case 5: NFCeSAT.UltimosQuatroDigitos = texto; break;
          default: break;
        }
        break;
      case 11: TipoTransacao = info.LerInteiro(); break;
      case 12: NSU = texto; break;
      case 13: CodigoAutorizacaoTransacao = texto; break;
      case 14: NumeroLoteTransacao = info.LerInteiro(); break;
      case 15: DataHoraTransacaoHost = info.LerDataHora(); break;
      case 16: DataHoraTransacaoLocal = info.LerDataHora(); break;
      case 17:
        TipoParcelamento = info.LerInteiro();
        ParceladoPor = TipoParcelamento == 0   ? TOrvoTEFRespParceladoPor::parcLoja
                       : TipoParcelamento == 1 ? TOrvoTEFRespParceladoPor::parcADM
                                               : TOrvoTEFRespParceladoPor::parcNenhum;
        break;
      case 18: QtdParcelas = info.LerInteiro(); break;
      case 19: temParcelas = true; break;
      case 22: DataHoraTransacaoComprovante += info.LerData(); break;
      case 23: DataHoraTransacaoComprovante += info.LerHora(); break;
      case 24: DataPreDatado = info.LerData(); break;
      case 25: NSUTransacaoCancelada = texto; break;
      case 26: DataHoraTransacaoCancelada = info.LerDataHora(); break;
      case 27: Finalizacao = texto; break;
      case 28: QtdLinhasComprovante = info.LerInteiro(); break;
      case 30: TextoEspecialOperador = texto; break;
      case 31: TextoEspecialCliente = texto; break;
      case 32: Autenticacao = texto; break;
      case 33: Banco = texto; break;
      case 34: Agencia = texto; break;
      case 35: AgenciaDC = texto; break;
      case 36: Conta = texto; break;
      case 37: ContaDC = texto; break;
      case 38: Cheque = texto; break;
      case 39: ChequeDC = texto; break;
      case 40: NomeAdministradora = texto; break;
      case 131: Instituicao = texto; break;
      case 132: CodigoBandeiraPadrao = texto; break;
      case 136: BIN = texto; break;
      case 300:
        if (seq == 1) NFCeSAT.DataExpiracao = texto;
        if (seq == 2) NFCeSAT.DonoCartao = texto;
        break;
      case 565:
        if (seq == 10 && !rtl::Trim(texto).empty()) {
          // Two digits give the document's size; a size that is none is an unreadable reply,
          // named by the size alone (the document is the customer's).
          const std::string tam = Trecho(texto, 3, 2);
          if (tam.size() != 2 || !std::isdigit(static_cast<unsigned char>(tam[0])) ||
              !std::isdigit(static_cast<unsigned char>(tam[1])))
            throw foundation::EOrvoInformacaoInvalida("565-010 (tamanho do documento)", tam);
          DocumentoPessoa = Trecho(texto, 5, static_cast<size_t>(std::stoi(tam)));
        }
        break;
      case 600: NFCeSAT.CNPJCredenciadora = texto; break;
      case 601: NFCeSAT.Bandeira = texto; break;
      case 602: NFCeSAT.Autorizacao = texto; break;
      case 603: NFCeSAT.CodCredenciadora = texto; break;
      case 715:
        if (seq == 17) NFCeSAT.DonoCartao = texto;
        if (seq == 18) {
          const std::string t = rtl::Trim(texto);
          NFCeSAT.UltimosQuatroDigitos = Trecho(t, 8, 4);
          BIN = Trecho(t, 1, 6);
        }
        break;
      case 999: Trailer = texto; break;
      default: ProcessarTipoInterno(linha); break;
    }
  }

  // The counts the manager's file states are bounded by what a reply can hold: a count far
  // beyond the file's lines (a damaged or hostile file) never keeps the component reading.
  const int limite = LimiteDeContagem(FConteudo);
  if (QtdLinhasComprovante > 0) {
    for (int n = 1; n <= std::min(QtdLinhasComprovante, limite); ++n)
      ImagemComprovante1aVia.Add(SemAspas(FConteudo.LeInformacao(29, n).AsString()));
    for (int n = QtdLinhasComprovante + 1; FConteudo.AchaLinha(29, n) >= 0; ++n)
      ImagemComprovante2aVia.Add(SemAspas(rtl::Trim(FConteudo.LeInformacao(29, n).AsString())));
    if (ImagemComprovante2aVia.Count() == 0) ImagemComprovante2aVia.Assign(ImagemComprovante1aVia);
  }
  Confirmar = QtdLinhasComprovante > 0;
  Sucesso = StatusTransacao == "0";

  Parcelas.clear();
  if (temParcelas)
    for (int n = 1; n <= std::min(QtdParcelas, limite); ++n) {
      TOrvoTEFRespParcela p;
      p.Vencimento = FConteudo.LeInformacao(19, n).LerData();
      p.Valor = FConteudo.LeInformacao(20, n).LerValor();
      p.NSUParcela = FConteudo.LeInformacao(21, n).AsString();
      Parcelas.push_back(p);
    }

  const int t = TipoTransacao;
  Debito = (t >= 20 && t <= 25) || t == 40;
  Credito = t >= 10 && t <= 12;
  switch (t) {
    case 10: case 20: case 23: TipoOperacao = TOrvoTEFRespTipoOperacao::opAvista; break;
    case 11: case 12: case 22: TipoOperacao = TOrvoTEFRespTipoOperacao::opParcelado; break;
    case 21: case 24: case 25:
      TipoOperacao = TOrvoTEFRespTipoOperacao::opPreDatado;
      DataPreDatado = FConteudo.LeInformacao(24, 0).LerData();
      break;
    case 40:
      TipoOperacao = TOrvoTEFRespTipoOperacao::opParcelado;
      ParceladoPor = TOrvoTEFRespParceladoPor::parcADM;
      break;
    default: TipoOperacao = TOrvoTEFRespTipoOperacao::opOutras; break;
  }
}

bool TOrvoTEFDRespTXT::TransacaoAprovada() const {
  const std::string s = rtl::Trim(StatusTransacao);
  if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos)
    return s.find_first_not_of('0') == std::string::npos;
  return rtl::Utf8UpperCase(s) == "P1";
}

// ---- The file managers ------------------------------------------------------------------------

TOrvoTEFDClassTXT::TOrvoTEFDClassTXT(TOrvoTEFD& AOwner, TOrvoTEFDTipo ATipo, std::string AName)
    : TOrvoTEFDClass(AOwner, ATipo, std::move(AName)) {}

namespace {

// The name, files and program of each simple file manager, as the managers install them.
struct TGerenciadorDeArquivos {
  TOrvoTEFDTipo Tipo;
  const char* Name;
  TArquivosGerenciador Arquivos;
};

using T = TOrvoTEFDTipo;

const TGerenciadorDeArquivos kGerenciadores[] = {
    {T::gpTefDial, "TEF_DIAL",
     {"C:\\TEF_DIAL\\req\\intpos.001", "C:\\TEF_DIAL\\resp\\intpos.001", "C:\\TEF_DIAL\\resp\\intpos.sts",
      "C:\\TEF_DIAL\\req\\intpos.tmp", "C:\\TEF_DIAL\\tef_dial.exe"}},
    {T::gpTefDisc, "TEF_Disc",
     {"C:\\TEF_Disc\\req\\intpos.001", "C:\\TEF_Disc\\resp\\intpos.001", "C:\\TEF_Disc\\resp\\intpos.sts",
      "C:\\TEF_Disc\\req\\intpos.tmp", "C:\\TEF_Disc\\tef_Disc.exe"}},
    {T::gpHiperTef, "HiperTEF",
     {"C:\\HiperTEF\\req\\IntPos.001", "C:\\HiperTEF\\resp\\IntPos.001", "C:\\HiperTEF\\resp\\IntPos.sts",
      "c:\\HiperTEF\\req\\IntPos.tmp", "C:\\HiperTEF\\HiperTEF.exe"}},
    {T::gpTefGpu, "TEF_GPU",
     {"C:\\TEF_GPU\\req\\intpos.001", "C:\\TEF_GPU\\resp\\intpos.001", "C:\\TEF_GPU\\resp\\intpos.sts",
      "C:\\TEF_GPU\\req\\intpos.tmp", "C:\\TEF_GPU\\GPU.exe"}},
    {T::gpTefAuttar, "TEFAuttar",
     {"C:\\Auttar_TefIP\\req\\intpos.001", "C:\\Auttar_TefIP\\resp\\intpos.001",
      "C:\\Auttar_TefIP\\resp\\intpos.sts", "C:\\Auttar_TefIP\\req\\intpos.tmp", ""}},
    {T::gpGoodCard, "GoodCard",
     {"C:\\good\\getreq.dat", "C:\\good\\getresp.dat", "C:\\good\\getstat.dat", "C:\\good\\gettemp.dat",
      "C:\\good\\GETGoodMed.exe"}},
    {T::gpFoxWin, "FwTEF",
     {"C:\\FwTEF\\req\\intpos.001", "C:\\FwTEF\\rsp\\intpos.001", "C:\\FwTEF\\rsp\\intpos.sts",
      "C:\\FwTEF\\req\\intpos.tmp", "C:\\FwTEF\\bin\\FwTEF.exe"}},
    {T::gpPetrocard, "PetroCard",
     {"C:\\CardTech\\req\\intpos.001", "C:\\CardTech\\resp\\intpos.001", "C:\\CardTech\\resp\\intpos.sts",
      "C:\\CardTech\\req\\intpos.tmp", "C:\\CardTech\\sac.exe"}},
    {T::gpCrediShop, "CrediShop",
     {"C:\\tef_cshp\\req\\intpos.001", "C:\\tef_cshp\\resp\\intpos.001", "C:\\tef_cshp\\resp\\intpos.sts",
      "C:\\tef_cshp\\req\\intpos.tmp", "C:\\tef_cshp\\vpos_tef.exe"}},
    {T::gpConvCard, "ConvCard",
     {"C:\\ger_convenio\\tx\\crtsol.001", "C:\\ger_convenio\\rx\\crtsol.001", "C:\\ger_convenio\\rx\\crtsol.ok",
      "C:\\ger_convenio\\tx\\crtsol.tmp", "C:\\ger_convcard\\convcard.exe"}},
    {T::gpCliSiTefModular, "CliSiTefModular",
     {"C:\\Client\\req\\intpos.001", "C:\\Client\\resp\\intpos.001", "C:\\Client\\resp\\intpos.sts",
      "C:\\Client\\req\\intpos.tmp", "C:\\Client\\ClientSiTef.exe"}},
    {T::gpTefDirecao, "TEF_Direcao",
     {"C:\\TEF_DIAL\\req\\intpos.001", "C:\\TEF_DIAL\\resp\\intpos.001", "C:\\TEF_DIAL\\resp\\intpos.sts",
      "C:\\TEF_DIAL\\req\\intpos.tmp", "C:\\DPOS8\\Bin\\GPDirecao.exe"}},
    {T::gpTefElgin, "TEF_Elgin",
     {"C:\\Cliente\\req\\intpos.001", "C:\\Cliente\\resp\\intpos.001", "C:\\Cliente\\resp\\intpos.sts",
      "C:\\Cliente\\req\\intpos.tmp", "C:\\ELGIN\\TEFPassivo\\E1_TEFPay_Passivo.exe"}},
};

const TGerenciadorDeArquivos& DadosDoGerenciador(TOrvoTEFDTipo ATipo) {
  for (const auto& g : kGerenciadores)
    if (g.Tipo == ATipo) return g;
  throw EOrvoTEFDErro("Gerenciador Padrão " + NomeDoTipo(ATipo) + " não disponível");
}

}  // namespace

TOrvoTEFDArquivos::TOrvoTEFDArquivos(TOrvoTEFD& AOwner, TOrvoTEFDTipo ATipo)
    : TOrvoTEFDClassTXT(AOwner, ATipo, DadosDoGerenciador(ATipo).Name) {
  const TArquivosGerenciador& a = DadosDoGerenciador(ATipo).Arquivos;
  SetArqReq(a.ArqReq);
  SetArqResp(a.ArqResp);
  SetArqSTS(a.ArqSTS);
  SetArqTemp(a.ArqTemp);
  SetGPExeName(a.GPExeName);
}

TOrvoTEFDDial::TOrvoTEFDDial(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpTefDial) {}
TOrvoTEFDDisc::TOrvoTEFDDisc(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpTefDisc) {}
TOrvoTEFDHiper::TOrvoTEFDHiper(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpHiperTef) {}
TOrvoTEFDGpu::TOrvoTEFDGpu(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpTefGpu) {}
TOrvoTEFDAuttar::TOrvoTEFDAuttar(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpTefAuttar) { SetGPExeName(CaminhoAuttar()); }
TOrvoTEFDGoodCard::TOrvoTEFDGoodCard(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpGoodCard) {}
TOrvoTEFDFoxWin::TOrvoTEFDFoxWin(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpFoxWin) {}
TOrvoTEFDPetroCard::TOrvoTEFDPetroCard(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpPetrocard) {}
TOrvoTEFDCrediShop::TOrvoTEFDCrediShop(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpCrediShop) {}
TOrvoTEFDConvCard::TOrvoTEFDConvCard(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpConvCard) {}
TOrvoTEFDCliSitefModular::TOrvoTEFDCliSitefModular(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpCliSiTefModular) {}
TOrvoTEFDDirecao::TOrvoTEFDDirecao(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpTefDirecao) {}
TOrvoTEFDElgin::TOrvoTEFDElgin(TOrvoTEFD& o) : TOrvoTEFDArquivos(o, T::gpTefElgin) {}

bool TOrvoTEFDElgin::PIX(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                         int32_t Moeda) {
  return TransacaoDePagamento("PIX", Valor, IndiceFPG_ECF, DocumentoVinculado, Moeda);
}

std::string CaminhoAuttar() {
  const char* x86 = std::getenv("ProgramFiles(x86)");
  std::string pasta = x86 ? rtl::Trim(x86) : std::string();
  if (pasta.empty()) {
    const char* pf = std::getenv("ProgramFiles");
    pasta = pf ? rtl::Trim(pf) : std::string();
  }
  if (pasta.empty()) return "C:\\Program Files (x86)\\Auttar\\IntegradorTEF-IP.exe";
  return pasta + "\\Auttar\\IntegradorTEF-IP.exe";
}

void TOrvoTEFDAuttar::FinalizarRequisicao() {
  const std::string& h = Req().Header();
  if ((h == "CRT" || h == "CNF") && Owner().RespostasPendentes().Count() > 0) Req().GravaInformacao(99, 0, "1");
  TOrvoTEFDClass::FinalizarRequisicao();
}

// ---- The registry -----------------------------------------------------------------------------

foundation::TRegistroDeDrivers<TFabricaGerenciadorTEF>& RegistroGerenciadoresTEF() {
  static foundation::TRegistroDeDrivers<TFabricaGerenciadorTEF> registro("gerenciadores TEF");
  return registro;
}

namespace {
template <class G>
void Registrar(TOrvoTEFDTipo tipo) {
  RegistroGerenciadoresTEF().RegistrarSeAusente(
      NomeDoTipo(tipo), [](TOrvoTEFD& dono) -> std::unique_ptr<TOrvoTEFDClass> { return std::make_unique<G>(dono); });
}
}  // namespace

void RegistrarGerenciadoresTEF() {
  static std::once_flag uma;
  std::call_once(uma, [] {
    Registrar<TOrvoTEFDDial>(T::gpTefDial);
    Registrar<TOrvoTEFDAuttar>(T::gpTefAuttar);
    Registrar<TOrvoTEFDDisc>(T::gpTefDisc);
    Registrar<TOrvoTEFDHiper>(T::gpHiperTef);
    Registrar<TOrvoTEFDGpu>(T::gpTefGpu);
    Registrar<TOrvoTEFDGoodCard>(T::gpGoodCard);
    Registrar<TOrvoTEFDFoxWin>(T::gpFoxWin);
    Registrar<TOrvoTEFDPetroCard>(T::gpPetrocard);
    Registrar<TOrvoTEFDCrediShop>(T::gpCrediShop);
    Registrar<TOrvoTEFDConvCard>(T::gpConvCard);
    Registrar<TOrvoTEFDCliSitefModular>(T::gpCliSiTefModular);
    Registrar<TOrvoTEFDDirecao>(T::gpTefDirecao);
    Registrar<TOrvoTEFDElgin>(T::gpTefElgin);
    Registrar<TOrvoTEFDPayGo>(T::gpPayGo);
    Registrar<TOrvoTEFDDialScopeGetcard>(T::gpTefDialScopeGetcard);
    Registrar<TOrvoTEFDBanese>(T::gpBanese);
    Registrar<TOrvoTEFDTicketCar>(T::gpTicketCar);
    Registrar<TOrvoTEFDCliSiTef>(T::gpCliSiTef);
    Registrar<TOrvoTEFDVeSPague>(T::gpVeSPague);
    Registrar<TOrvoTEFDCliDTEF>(T::gpCliDTEF);
    Registrar<TOrvoTEFDCappta>(T::gpCappta);
    Registrar<TOrvoTEFDPayGoWeb>(T::gpPayGoWeb);
  });
}

}  // namespace orvo::tef
