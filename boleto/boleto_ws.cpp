// boleto/boleto_ws.cpp — the bank web-service dispatcher, the registry its rows fill (the rows
// are boleto/ws/registro_ws.cpp), and the component's send and token operations.
#include "boleto/boleto_ws.h"

#include <filesystem>

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::boleto {

namespace {

constexpr const char* kVersaoDescontinuada =
    "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar.";

}  // namespace

// ---- Registry -------------------------------------------------------------------------------

foundation::TRegistroDeDrivers<TLinhasBoletoWS>& RegistroBoletoWS() {
  static foundation::TRegistroDeDrivers<TLinhasBoletoWS> registro("serviços web de boleto");
  return registro;
}

std::string ChaveBoletoWS(TOrvoTipoCobranca ABanco) { return "cob" + std::to_string(static_cast<int>(ABanco)); }

std::string ChaveIntegradoraWS(TOrvoIntegradoraBoleto AIntegradora) {
  return "tib" + std::to_string(static_cast<int>(AIntegradora));
}

void RegistrarParBoletoWS(const std::string& AChave, TLinhaBoletoWS ALinha) {
  auto& registro = RegistroBoletoWS();
  TLinhasBoletoWS linhas = registro.Procurar(AChave).value_or(TLinhasBoletoWS{});
  linhas.push_back(std::move(ALinha));
  registro.Substituir(AChave, std::move(linhas));
}

bool VersaoCorresponde(std::string_view AVersaoDF, std::string_view AVersao) {
  std::string maiusculas(AVersaoDF);
  for (char& c : maiusculas)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (maiusculas == AVersao) return true;
  int numero = 0;
  bool inteiro = !AVersaoDF.empty() && AVersaoDF.size() < 9;
  for (char c : AVersaoDF) {
    if (c < '0' || c > '9') {
      inteiro = false;
      break;
    }
    numero = numero * 10 + (c - '0');
  }
  if (!inteiro) numero = 0;
  return AVersao.size() == 2 && numero == AVersao[1] - '0';
}

// ---- Dispatcher -----------------------------------------------------------------------------

TBoletoWS::TBoletoWS(TOrvoBoleto& AOwner) : FBoleto(AOwner) {
  RegistrarBoletosWS();
  TOrvoWebService& ws = AOwner.Configuracoes().WebService();
  // The requests go through the proxy the component is set up with.
  ProxyHost = ws.ProxyHost;
  ProxyPort = ws.ProxyPort;
  ProxyUser = ws.ProxyUser;
  ProxyPass = ws.ProxyPass;
  TOrvoArquivos& arquivos = AOwner.Configuracoes().Arquivos();
  if (arquivos.LogNivel > logNenhum && !arquivos.PathGravarRegistro.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(arquivos.PathGravarRegistro, ec);
  }
  FLog.Arquivos = &arquivos;
  FLog.ArqLOG = ArquivoDeLogWS(arquivos);
  FLog.Credenciais = &AOwner.Cedente().CedenteWS();
  Dormir = [](uint32_t ms) { rtl::PauseUnlessInterrupted(static_cast<int>(ms)); };
  FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
}

TBoletoWS::~TBoletoWS() = default;

void TBoletoWS::SetRelogio(std::function<rtl::TDateTime()> AAgora, std::function<int(rtl::TDateTime)> ADeslocamento) {
  FLog.Agora = std::move(AAgora);
  FLog.Deslocamento = std::move(ADeslocamento);
  if (FBoletoWSClass) FBoletoWSClass->OAuth().SetRelogio(FLog.Agora, FLog.Deslocamento);
}

void TBoletoWS::DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog) const {
  FLog.Registrar(AString, ANivelSeveridadeLog);
}

void TBoletoWS::SelecionarBanco(TOrvoTipoCobranca ABanco) {
  if (ABanco == FBanco) return;
  FBanco = ABanco;
  FBoletoWSClass.reset();
  FRetornoBanco.reset();
  TOrvoIntegradoraBoleto integradora = FBoleto.Cedente().IntegradoraBoleto;
  std::string chave =
      integradora != TOrvoIntegradoraBoleto::tibNenhum ? ChaveIntegradoraWS(integradora) : ChaveBoletoWS(ABanco);
  TLinhasBoletoWS linhas = RegistroBoletoWS().Procurar(chave).value_or(TLinhasBoletoWS{});
  const std::string& versao = FBoleto.Configuracoes().WebService().VersaoDF;
  const TLinhaBoletoWS* escolhida = nullptr;
  for (const TLinhaBoletoWS& linha : linhas)
    if (!linha.Versao.empty() && VersaoCorresponde(versao, linha.Versao)) {
      escolhida = &linha;
      break;
    }
  if (escolhida == nullptr)
    for (const TLinhaBoletoWS& linha : linhas)
      if (linha.Versao.empty()) {
        escolhida = &linha;
        break;
      }
  if (escolhida == nullptr) {
    FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
    FRetornoBanco = std::make_unique<TRetornoEnvioClass>(FBoleto);
    return;
  }
  if (!escolhida->Par.Escritor) throw EOrvoBoletoWSException(kVersaoDescontinuada);
  FBoletoWSClass = escolhida->Par.Escritor(*this);
  FRetornoBanco = escolhida->Par.Leitor ? escolhida->Par.Leitor(FBoleto) : std::make_unique<TRetornoEnvioClass>(FBoleto);
}

bool TBoletoWS::Enviar() {
  SelecionarBanco(FBoleto.Banco().TipoCobranca());
  bool resultado = false;
  FBoletoWSClass->HTTPSend().Timeout = FBoleto.Configuracoes().WebService().TimeOut;
  try {
    TListadeBoletos& titulos = FBoleto.ListadeBoletos();
    if (titulos.Count() > 0) {
      // One title the bank did not take makes the send a failure, whichever comes last.
      resultado = true;
      for (int i = 0; i < titulos.Count(); ++i) {
        FBoletoWSClass->FTitulo = titulos.GetObject(i);
        FBoletoWSClass->FTitulo->RetornoWeb().Limpar();
        std::string remessa = FBoletoWSClass->GerarRemessa();
        bool enviado = FBoletoWSClass->Enviar();
        FRetornoWS = AparadoWS(FBoletoWSClass->FRetornoWS);
        FRetornoBanco->DefinirRetornoWS(FRetornoWS);
        FRetornoBanco->FEnvWS = remessa;
        if (!FRetornoBanco->LerResposta(i, enviado)) resultado = false;
        uint32_t grupo = FBoletoWSClass->FQuantidadeMaximoEnvioIntervalo;
        if (grupo > 0 && i > 0 && static_cast<uint32_t>(i) % grupo == 0 && FBoletoWSClass->FIntervaloEnvio > 0 && Dormir)
          Dormir(FBoletoWSClass->FIntervaloEnvio);
      }
    } else if (FBoleto.Configuracoes().WebService().Operacao == tpConsulta) {
      FBoletoWSClass->GerarRemessa();
      bool enviado = FBoletoWSClass->Enviar();
      FRetornoWS = AparadoWS(FBoletoWSClass->FRetornoWS);
      FRetornoBanco->DefinirRetornoWS(FRetornoWS);
      resultado = FRetornoBanco->LerResposta(0, enviado);
    }
  } catch (const std::exception& e) {
    foundation::THTTPSend& http = FBoletoWSClass->HTTPSend();
    DoLog("Falha Envio: TBoletoWS", logSimples);
    DoLog("Header:", logParanoico);
    DoLog(http.Headers.Text(), logParanoico);
    DoLog("Certificado: " + http.TLS.credential.certificate_file, logParanoico);
    DoLog("Chave: " + http.TLS.credential.private_key_file, logParanoico);
    DoLog("Body:", logParanoico);
    DoLog(http.Document, logParanoico);
    if (FRetornoBanco && (FRetornoBanco->CodRetorno() != 0 || !AparadoWS(FRetornoBanco->Msg()).empty()))
      DoLog("Mensagem Falha Envio: " + std::to_string(FRetornoBanco->CodRetorno()) + "\r\n" + FRetornoBanco->Msg() +
                "\r\n" + e.what() + " " + http.LastErrorDesc,
            logSimples);
    else
      DoLog(std::string("Mensagem Falha Envio: ") + e.what() + " " + http.LastErrorDesc, logSimples);
    throw;
  }
  return resultado;
}

bool TBoletoWS::NovoTokenAutenticacao(std::string& AToken, rtl::TDateTime& AValidadeToken) {
  AToken.clear();
  SelecionarBanco(FBoleto.Banco().TipoCobranca());
  return FBoletoWSClass->NovoTokenAutenticacao(AToken, AValidadeToken, false);
}

// ---- The component's web-service operations -------------------------------------------------

bool TOrvoBoleto::Enviar() {
  if (Configuracoes().WebService().Operacao != tpConsulta && ListadeBoletos().Count() == 0)
    throw EOrvoBoleto("Lista de Boletos está vazia");
  ChecarDadosObrigatorios();
  auto ws = std::make_unique<TBoletoWS>(*this);
  ListaConsultaRetornoWeb().Clear();
  try {
    return ws->Enviar();
  } catch (const std::exception& e) {
    TRetornoEnvioClass* leitor = ws->RetornoBanco();
    // Without a return code no bank answer came: the error itself is the only account of it
    // (a status line "HTTP_Code=0" alone would hide why nothing was sent).
    if (leitor == nullptr || leitor->CodRetorno() == 0)
      throw EOrvoBoleto(std::string("Erro: ") + e.what());
    throw EOrvoBoleto("Erro: " + std::to_string(leitor->CodRetorno()) + "\r\n" + leitor->Msg() + "\r\n");
  }
}

bool TOrvoBoleto::EnviarBoleto() { return Enviar(); }

bool TOrvoBoleto::GerarTokenAutenticacao(std::string& AToken, TDateTime& AValidadeToken) {
  AToken.clear();
  TBoletoWS ws(*this);
  return ws.NovoTokenAutenticacao(AToken, AValidadeToken);
}


}  // namespace orvo::boleto
