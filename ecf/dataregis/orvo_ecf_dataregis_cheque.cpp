// ecf/dataregis/orvo_ecf_dataregis_cheque.cpp — cheques on the DataRegis printers: the layout of
// each bank's cheque (20 digits the printer reads), kept in "prgbco.txt" in the data folder or,
// without that file, in the built-in table; the cheque command carries the layout with the data.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ecf/dataregis/orvo_ecf_dataregis.h"
#include "ecf/ecf_utils.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

// A row holds its texts, not pointers to them: the table is then constant data the loader leaves
// alone at start. A text longer than its room fails the compilation.
struct ModeloChequeDataRegis {
  char banco[4];
  char nome[25];
  char layout[21];
};

constexpr ModeloChequeDataRegis kModelosChequeDataRegis[] = {
    {"001", "BANCO DO BRASIL S/A", "02750412070010001325"},
    {"003", "BANCO DA AMAZONIA S/A", "01650400060009001121"},
    {"004", "BANCO DO NORDESTE DO BRA", "02650500070009001122"},
    {"006", "BANCO NACIONAL DE CREDIT", "02650500070009001122"},
    {"008", "BANCO MERIDIONAL DO BRAS", "01750500070010001230"},
    {"022", "BANCO DE CREDITO REAL DE", "00760300050008001123"},
    {"027", "BANCO DO ESTADO DE SANTA", "01650401060008001026"},
    {"028", "BANCO DO ESTADO DA BAHIA", "02650500070010001222"},
    {"029", "BANCO DO ESTADO DO RIO D", "01750500090011001424"},
    {"031", "BANCO DO ESTADO DE GOIAS", "02650500070009001122"},
    {"033", "BANCO DO ESTADO DE SAO P", "01690500080010001237"},
    {"034", "BANCO DO ESTADO DO AMAZO", "01650400060008001021"},
    {"037", "BANCO DO ESTADO DO PARA", "01650400060009001121"},
    {"038", "BANCO DO ESTADO DO PARAN", "02750610080011001425"},
    {"039", "BANCO DO ESTADO DO PIAUI", "01650410060008001021"},
    {"041", "BANCO DO ESTADO DO RIO G", "02760500080011001331"},
    {"048", "BANCO DO ESTADO DE MINAS", "01740300060009001120"},
    {"070", "BANCO REGIONAL  DE BRASI", "01650400060009001121"},
    {"104", "CAIXA ECONOMICA FEDERAL", "01750410060009001537"},
    {"106", "BANCO CREFISUL S/A", "01780500080010001227"},
    {"150", "CAIXA ECONOMICA DO ESTAD", "02650500070009001122"},
    {"151", "CAIXA ECONOMICA DO ESTAD", "01750400070009001219"},
    {"152", "CAIXA ECONOMICA DO ESTAD", "01650400060009001121"},
    {"153", "CAIXA ECONOMICA DO ESTAD", "01650500070009001122"},
    {"168", "BANCO DE MONTREAL S/A -", "01650400070009001125"},
    {"207", "BANCO GERAL DO COMERCIO", "01730400070010001227"},
    {"215", "BANCO AMERICA DO SUL S/A", "01730400060009001136"},
    {"219", "BANCO DE CREDITO DE SAO", "01650400070009001125"},
    {"220", "BANCO ANTONIO DE QUEIROZ", "01650400060009001121"},
    {"230", "BANCO BANDEIRANTES S/A", "01700400060009001228"},
    {"231", "BANCO BOAVISTA S/A", "01740400060009001229"},
    {"237", "BANCO BRASILEIRO DE DESC", "03720600090012001534"},
    {"244", "BANCO CIDADE DE SAO PAUL", "01650500070009001223"},
    {"254", "PARANA BANCO S/A", "01650400070010001325"},
    {"275", "BANCO REAL", "01720500070009001232"},
    {"282", "BANCO BRASILEIRO COMERCI", "01650400060009001121"},
    {"291", "BANCO DE CREDITO NACIONA", "02720400070009001222"},
    {"294", "BANCO DE CREDITO REAL DO", "01650400070009001125"},
    {"302", "BANCO DO PROGRESSO S/A", "01650400060009001121"},
    {"320", "BANCO INDUSTRIAL E COMER", "02650500070009001122"},
    {"334", "BANCO ECONOMICO S/A", "01750400070009001128"},
    {"341", "BANCO ITAU S/A", "02800512070010001334"},
    {"344", "BANCO MERCANTIL DE PERNA", "01650400070009001125"},
    {"346", "BANCO FRANCES E BRASILEI", "01760400070009001231"},
    {"347", "BANCO SUDAMERIS BRASIL S", "00710400070010001326"},
    {"353", "BANCO GERAL DO COMERCIO", "01750300050008001132"},
    {"366", "BANCO SOGERAL S/A", "02650502080010001223"},
    {"369", "BANCO DIGITAL S/A", "01650500070009001122"},
    {"370", "BANCO EUROPEU", "01650400060009001121"},
    {"372", "BANCO ITAMARATI S/A", "01750400070010001323"},
    {"376", "BANCO CHASE MANHATAN S/A", "01650400070009001125"},
    {"388", "BANCO MERCANTIL DE DESCO", "02650500070010001222"},
    {"389", "BANCO MERCANTIL DO BRASI", "01650500070009001223"},
    {"392", "BANCO MERCANTIL DE SAO P", "02760600090011001338"},
    {"394", "BANCO DE CREDITO REAL DE", "00740300050008001223"},
    {"399", "BANCO BAMERINDUS DO BRAS", "02750510080011001425"},
    {"409", "UNIBANCO - UNIAO DE BANC", "02700500080011001334"},
    {"415", "BANCO NACIONAL S/A", "02730502080211021323"},
    {"420", "BANCO NACIONAL DO NORTE", "01650400070009001125"},
    {"422", "BANCO SAFRA", "01750400060009001226"},
    {"424", "BANCO NOROESTE S/A", "01750500070009001222"},
    {"434", "BANCO POPULAR DE FORTALE", "01650400060009001121"},
    {"453", "BANCO RURAL S/A", "01650400060009001128"},
    {"466", "BANCO MITSUBISHI BRASILE", "01650400060009001126"},
    {"472", "LLOYDS BANK", "02650500070010001222"},
    {"473", "BANCO FINANCIAL PORTUGUE", "01650400060009001121"},
    {"477", "CITYBANK N.A.", "02760600080011001325"},
    {"479", "THE FIRST NATIONAL BANK", "00750400070009001225"},
    {"480", "BANCO ROYAL DO CANADA", "02650500070009001125"},
    {"487", "DEUTSCHE BANK", "02650500070009001122"},
    {"493", "BANCO UNION, C.A.", "01650500070009001122"},
    {"494", "BANCO DE LA REPUBLICA OR", "01650400070009001121"},
    {"495", "BANCO DE LA PROVINCIA DE", "01650400070009001121"},
    {"498", "BANCO EXTERIOR DE SPANA", "01650400060008001021"},
    {"602", "BANCO PATENTE S/A", "02650500070009001125"},
    {"605", "BANCO PAO DE ACUCAR S/A", "01650400060008001124"},
    {"606", "BANCO GRANDE RIO S/A", "01650500070009001122"},
    {"611", "BANCO PAULISTA S/A", "01650400070009001125"},
    {"642", "BANCO GERAL DO COMERCIO", "01740500080011001338"},
    {"748", "SICREDI", "02750410070010001325"},
    {"999", "BAGGIO", "02750400060009001232"},
    {"756", "SICOOB NORTE DO PR", "02700509080011001435"},
    {"356", "BANCO REAL", "02670512080511051445"},
};

}  // namespace

void TOrvoECFDataRegis::CarregarModelosCheque() {
  if (!fsArqPrgBcoTXT.empty() && !std::filesystem::exists(fsArqPrgBcoTXT)) {
    const std::string ausente = fsArqPrgBcoTXT;
    fsArqPrgBcoTXT.clear();
    throw EOrvoECFErro("Arquivo " + ausente + " não encontrado. Valores padrões serão utilizados.");
  }
  const std::string arquivo = !fsArqPrgBcoTXT.empty() ? fsArqPrgBcoTXT : PastaDeDados() + "/prgbco.txt";
  fsModelosCheque.Clear();
  if (std::filesystem::exists(arquivo)) {
    fsModelosCheque.LoadFromFile(arquivo);
    return;
  }
  for (const auto& m : kModelosChequeDataRegis)
    fsModelosCheque.Add(std::string(m.banco) + foundation::CompletarADireita(m.nome, 24) + m.layout);
}

const rtl::TStringList& TOrvoECFDataRegis::ModelosCheque() {
  if (fsModelosCheque.Count() == 0) CarregarModelosCheque();
  return fsModelosCheque;
}

void TOrvoECFDataRegis::SetArqPrgBcoTXT(const std::string& AValue) {
  fsArqPrgBcoTXT = AValue;
  CarregarModelosCheque();
}

std::string TOrvoECFDataRegis::AchaModeloBanco(const std::string& Banco) {
  const std::string banco = foundation::PreencherComZeros(rtl::Trim(Banco), 3);
  const rtl::TStringList& modelos = ModelosCheque();
  for (int i = 0; i < modelos.Count(); ++i)
    if (CopiaCampo(modelos[i], 1, 3) == banco) return CopiaCampo(modelos[i], 28, 20);
  return {};
}

void TOrvoECFDataRegis::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                                      const std::string& Cidade, TDateTime Data, const std::string&) {
  const std::string layout = AchaModeloBanco(Banco);
  if (layout.empty()) throw EOrvoECFErro("Modelo de cheque do Banco: " + Banco + " não encontrado");
  const std::string valor = NumeroFixo(std::nearbyint(std::fabs(Valor) * 100), 14, 0);
  const std::string favorecido = TextoFixoECF(Favorecido, 50);
  const std::string cidade = TextoFixoECF(Cidade, 20);
  AguardaImpressao = true;
  EnviaComando("UA" + layout + valor + favorecido + cidade + rtl::FormatDateTime("ddmmyy", Data), 30);
}

void TOrvoECFDataRegis::CancelaImpressaoCheque() {
  throw EOrvoECFErro("Impressora " + ModeloStr() + " não possui comando para cancelar a impressão de cheques. \r\n" +
                     "Por favor desligue e ligue a impressora ou insira um documento.");
}

}  // namespace orvo::ecf
