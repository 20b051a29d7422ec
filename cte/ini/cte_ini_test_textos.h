// cte/ini/cte_ini_test_textos.h — hand-made INI texts of a CT-e of every model and type, shared
// by the tests of the form's reader and writer: a road CT-e carrying 1,000 NF-e keys with
// sealed units, a substitute, a complement, a CT-e OS of passengers, a GTV-e and a simplified
// CT-e, all from one issuer of Rio Grande do Norte in layout 4.00.
#pragma once
#include <cstdio>
#include <string>

#include "cte/ini/cte_ini_formulario.h"

namespace orvo::cte::textos_de_teste {

// The modulo-11 check digit of the first 43 digits, computed here on its own.
inline int DigitoVerificador(const std::string& chave43) {
  int soma = 0;
  int peso = 2;
  for (auto it = chave43.rbegin(); it != chave43.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// A valid key of a document of the issuer, of the model given.
inline std::string Chave(int modelo, int numero) {
  char base[44];
  std::snprintf(base, sizeof base, "24210231626841000132%02d001%09d174640125", modelo, numero);
  return std::string(base) + std::to_string(DigitoVerificador(base));
}

inline const std::string kEmit = R"(
[emit]
CNPJ=31626841000132
IE=205015425
xNome=R J T DOS SANTOS COM E REPRESENTACOES EIRELI
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
fone=(84) 3321-6364
CRT=3
[infRespTec]
CNPJ=22545265000108
xContato=SUPORTE TECNICO
email=suporte@exemplo.com.br
fone=4635230686
)";

inline const std::string kRemDest = R"(
[rem]
CNPJCPF=31626841000132
IE=205015425
xNome=R J T DOS SANTOS COMERCIO
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
[Dest]
CNPJCPF=01318353000105
xNome=L T DE SOUSA E CIA LTDA
xLgr=AVENIDA CAPITAO CASTRO
nro=3000
xBairro=CENTRO
cMun=1100304
xMun=VILHENA
CEP=76980000
UF=RO
)";

inline const std::string kTomador = R"(
[toma]
CNPJCPF=12345678909
indIEToma=9
xNome=JOSE DA SILVA
xLgr=RUA A
nro=1
xBairro=CENTRO
cMun=2408003
xMun=MOSSORO
CEP=59600000
UF=RN
)";

inline const std::string kValoresEImpostos = R"(
[vPrest]
vTPrest=1500
vRec=1500
[Comp001]
xNome=FRETE PESO
vComp=1500
[ICMS00]
CST=00
vBC=1500
pICMS=12
vICMS=180
)";

// The identification of a CT-e 4.00 from Rio Grande do Norte to Rondônia, of the model and type
// given; no "cUF": the issuer's state gives it.
inline std::string Ide(int modelo, int tipo, const std::string& extra = "") {
  return "[infCTe]\nversao=4.00\n[ide]\ncCT=74640125\nCFOP=" + std::string(modelo == 57 ? "6353" : modelo == 64 ? "5353" : "5357") +
         "\nnatOp=PREST SERV TRANSP ESTABELECIMENTO COMERCIAL\nmod=" + std::to_string(modelo) +
         "\nserie=1\nnCT=781\ndhEmi=08/02/2021 03:00:00\ntpImp=1\ntpEmis=1\ntpAmb=2\ntpCTe=" + std::to_string(tipo) +
         "\nprocEmi=0\nverProc=1.0.0\ncMunEnv=2408003\nxMunEnv=MOSSORO\nUFEnv=RN\nmodal=01\ntpServ=" +
         (modelo == 67 ? "6" : modelo == 64 ? "9" : "0") +
         "\ncMunIni=2408003\nxMunIni=MOSSORO\nUFIni=RN\ncMunFim=1100304\nxMunFim=VILHENA\nUFFim=RO\nretira=1\n"
         "indIEToma=" + (modelo == 57 && tipo < 5 ? "1" : "9") + "\n" + extra + "[toma3]\ntoma=" + (modelo == 64 ? "0" : "3") +
         "\n";
}

// Cargo, an NF-e key with a transport unit (two seals) holding a sealed cargo unit, and road data.
inline const std::string kConteudoRodoviario = R"(
[infCarga]
vCarga=25000
proPred=MOVEIS
[infQ001]
cUnid=01
tpMed=PESO BRUTO
qCarga=1200,5
[Rodo]
RNTRC=12345678
dPrev=15/02/2021
[Occ001]
nOcc=4521
serie=1
dEmi=07/02/2021
CNPJ=01318353000105
cInt=77
IE=205015425
UF=RN
fone=8433216364
)";

inline const std::string kUnidadesDaPrimeiraNFe = R"(
[infUnidTransp001001]
tpUnidTransp=2
idUnidTransp=ABC1234
qtdRat=1,5
[lacUnidTransp001001001]
nLacre=LT1
[lacUnidTransp001001002]
nLacre=LT2
[infUnidCarga001001001]
tpUnidCarga=3
idUnidCarga=PALETE7
qtdRat=2,25
[lacUnidCarga001001001001]
nLacre=LC1
)";

// A road CT-e carrying 1,000 NF-e keys: the first and the last with transport units.
inline std::string TextoRodoviario() {
  std::string t = Ide(57, 0) + kEmit + kRemDest + kValoresEImpostos + kConteudoRodoviario + kUnidadesDaPrimeiraNFe;
  for (int i = 1; i <= 1000; ++i) t += "[infNFe" + NumeroDaSecaoInfNFe(i) + "]\nchave=" + Chave(55, i) + "\n";
  t += "[infUnidTransp1000001]\ntpUnidTransp=1\nidUnidTransp=XYZ9876\n[lacUnidTransp1000001001]\nnLacre=LT9\n";
  return t;
}

inline std::string TextoSubstituto() {
  return Ide(57, 3) + kEmit + kRemDest + kValoresEImpostos + kConteudoRodoviario + "[infNFe001]\nchave=" +
         Chave(55, 781) + "\n[infCteSub]\nchCte=" + Chave(57, 700) + "\nindAlteraToma=0\n";
}

inline std::string TextoComplemento() {
  return Ide(57, 1) + kEmit + kRemDest + kValoresEImpostos + "[infCteComp01]\nchCTe=" + Chave(57, 40) +
         "\n[InfCteComp02]\nchave=" + Chave(57, 42) + "\n";
}

inline const std::string kCTeOSPassageiros = R"(
[infPercurso001]
UFPer=PB
[infServico]
xDescServ=FRETAMENTO EVENTUAL
[RodoOS]
TAF=123456789012
[veic001]
placa=ABC1234
RENAVAM=123456789
UF=RN
[prop001]
CNPJCPF=01318353000105
NroRegEstadual=1234567890123456789012345
xNome=TRANSPORTES LTDA
IE=205015425
UF=RN
tpProp=2
[infFretamento]
tpFretamento=1
dhViagem=09/02/2021 06:30:00
)";

inline const std::string kGTVe = R"(
[origem]
xLgr=RUA ARTUR PAULA
nro=25
xBairro=NOVA BETANIA
cMun=2408003
xMun=MOSSORO
CEP=59612120
UF=RN
fone=(84) 3321-6364
[destino]
xLgr=RUA DO BANCO
nro=100
xBairro=CENTRO
cMun=2408003
xMun=MOSSORO
CEP=5960000
UF=RN
[detGTV]
qCarga=12,5
[infEspecie001]
vEspecie=150000
tpEspecie=1
tpNumerario=1
[infVeiculo001]
placa=ABC1234
UF=RN
RNTRC=12345678
)";

inline std::string TextoGTVe() {
  return Ide(64, 4, "dhSaidaOrig=08/02/2021 08:00:00\ndhChegadaDest=08/02/2021 10:30:00\n") + kEmit + kRemDest + kGTVe;
}

inline std::string TextoSimplificado() {
  return Ide(57, 5) + kEmit + kTomador + kValoresEImpostos + R"(
[infCarga]
vCarga=25000
proPred=MOVEIS
[infQ001]
cUnid=01
tpMed=01
qCarga=1200
[det001]
cMunIni=2408003
xMunIni=MOSSORO
cMunFim=1100304
xMunFim=VILHENA
vPrest=750
vRec=750
[Comp001001]
xNome=FRETE PESO
vComp=750
[infNFe001001]
chave=)" + Chave(55, 781) + R"(
[det002]
cMunIni=2408003
xMunIni=MOSSORO
cMunFim=1100304
xMunFim=VILHENA
vPrest=750
vRec=750
[Comp002001]
xNome=FRETE PESO
vComp=750
[infDocAnt002001]
chCTe=)" + Chave(57, 500) + R"(
tpPrest=2
[infNFeTranspParcial002001001]
chNFe=)" + Chave(55, 781) + R"(
[infNFeTranspParcial002001002]
chNFe=)" + Chave(55, 782) + R"(
[Rodo]
RNTRC=12345678
[total]
vTPrest=1500
vTRec=1500
)";
}

}  // namespace orvo::cte::textos_de_teste
